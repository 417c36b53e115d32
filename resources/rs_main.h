#pragma once
// Texts of the program start, the settings files, the main window with its
// pages and menus, and the About box.

#include <QString>
#include <QStringList>

// ---- titles ----
inline const QString rsMainCaption = QStringLiteral("Архив Сомбрейн");
inline const QString rsMainAppTitle = QStringLiteral("Архив Сомбрейн (посв. АЭ 22113)");

// ---- settings files, sections and keys ----
inline const QString rsMainArchiveIni = QStringLiteral("ARCHIVE.INI");
inline const QString rsMainStationIni = QStringLiteral("AE_STN.INI");
inline const QString rsMainSectionSetup = QStringLiteral("Установки");
inline const QString rsMainSectionPrint = QStringLiteral("Печать");
inline const QString rsMainSectionStation = QStringLiteral("STATION");
inline const QString rsMainKeyIndex = QStringLiteral("INDEX");
inline const QString rsMainKeyShift = QStringLiteral("Сдвиг");
inline const QString rsMainKeyInterval = QStringLiteral("Интервал");
inline const QString rsMainKeyByYears = QStringLiteral("По годам");
inline const QString rsMainKeyMailTo = QStringLiteral("mail-to");
inline const QString rsMainKeyMailBody = QStringLiteral("mail-body");
inline const QString rsMainKeyMapi = QStringLiteral("MAPI");
inline const QString rsMainKeyEditor = QStringLiteral("Редактор");
inline const QString rsMainKeyFloppy = QStringLiteral("Дискета");
inline const QString rsMainKeyWmf = QStringLiteral("WMF");
inline const QString rsMainKeyZipDll = QStringLiteral("ZipDLL");
inline const QString rsMainKeyMargin = QStringLiteral("Поле");
inline const QString rsMainKeyFont = QStringLiteral("Шрифт");
inline const QString rsMainKeySize = QStringLiteral("Размер");
inline const QString rsMainKeyArchive = QStringLiteral("Архив");  // the archive's root folder

// ---- files beyond any real ascent's size: "<path>: файл слишком велик (N байт)" ----
inline const QString rsMainTooLarge = QStringLiteral(": файл слишком велик (%1 байт)");

// ---- the archive's root ----
inline const QString rsMainPathNotUtf8 =
    QStringLiteral(": имя папки не в кодировке UTF-8; программа не работает в папке с другим именем.");
inline const QString rsMainNoArchive = QStringLiteral(
    "Архив (папки RESULT и DATA) не найден.\n"
    "Укажите папку архива в командной строке: quorx-archive ПАПКА,\n"
    "или ключом \"Архив\" в разделе [Установки] файла ARCHIVE.INI.");
// No archive at start: the first open offers to choose its folder (kept for later runs).
inline const QString rsMainChooseArchiveOffer = QStringLiteral("Выбрать папку архива?");
inline const QString rsMainChooseArchiveCaption = QStringLiteral("Выбор папки архива");
inline const QString rsMainNotArchive = QStringLiteral(": в папке нет архива (папки RESULT)");  // after the folder
inline const QString rsMainDefaultEditor = QStringLiteral("xdg-open");
inline const QString rsMainDefaultPrinterFont = QStringLiteral("Courier New");

// ---- pages ----
inline const QString rsMainPageHint =
    QStringLiteral("Выбирайте мышкой закладки по левой стороне или используйте клавиши Ctrl-Tab");
inline const QString rsMainTabInstructions = QStringLiteral("Инструкция");
inline const QString rsMainTabPrimary = QStringLiteral("Первичный");
inline const QString rsMainTabTemp = QStringLiteral("Температура и Влажность");
inline const QString rsMainTabWind = QStringLiteral("Ветер");
inline const QString rsMainTabXY = QStringLiteral("Траектория");
inline const QString rsMainTabZ = QStringLiteral("Кривая подъема");
inline const QString rsMainTabTLM = QStringLiteral("Телеметрия");
inline const QString rsMainTabCRD = QStringLiteral("Координаты");
inline const QString rsMainTabSecondary = QStringLiteral("Вторичный");
inline const QString rsMainHintPrim = QStringLiteral("Данные из файла RES");
inline const QString rsMainHintSec = QStringLiteral("Данные из файла RES для вторичного выпуска");

// The instructions shown in the primary text page until the first ascent opens.
inline const QStringList rsMainInstructions = {
    QStringLiteral("     Краткая памятка (показывается только после запуска программы)"),
    QStringLiteral("Программа служит для просмотра данных сохраненных выпусков."),
    QString(),
    QStringLiteral("Выберите пункт меню \"Выпуск/Открыть\" (Alt-P) и задайте дату и срок"),
    QStringLiteral("выпуска для детального просмотра. Программа ищет, загружает и"),
    QStringLiteral("отображает в текстовом и графическом виде результаты обработки и"),
    QStringLiteral("координатно-телеметрическую информацию. Для перехода к предыдущему"),
    QStringLiteral("или следующему выпуску выберите \"Выпуск/Открыть предыдущий\" (Alt-B)"),
    QStringLiteral("или \"Выпуск/Открыть следующий\" (Alt-N)."),
    QString(),
    QStringLiteral("Щелкните мышкой по закладкам слева или используйте клавиши Ctrl-Tab"),
    QStringLiteral("для просмотра доступной информации."),
    QString(),
    QStringLiteral("На диаграммах ориентируйтесь на цвет линий и цвет соответствующих"),
    QStringLiteral("координатных осей. Поэкспериментируйте с мышкой и графиками - нажмите"),
    QStringLiteral("левую или правую клавишу и двигайте мышкой по графику. Правая кнопка"),
    QStringLiteral("обеспечивает перемещение графика, левая - масштабирование(при движении"),
    QStringLiteral("вправо и вниз - увеличение, влево и вверх - возвращение к исходному"),
    QStringLiteral("масштабу)."),
    QString(),
    QStringLiteral("При просмотре текущего выпуска (во время работы ПО Гразел) нажмите"),
    QStringLiteral("\"Правка/Обновить\" (SHift+Alt+P) или \"Правка/Обновить 'сырые'\""),
    QStringLiteral("(SHift+Alt+P) для подзагрузки вновь поступивших данных - всех (для"),
    QStringLiteral("загрузки результатов обработки в ПО Гразел нужно предварительно выбрать"),
    QStringLiteral("\"Выпуск/Сохранить\") или только координатно-телеметрических."),
    QString(),
    QStringLiteral("Выберите пункт меню \"Правка/Заметки/Редактировать\" (Alt+C) для"),
    QStringLiteral("создания/редактирования файла с заметками/комментариями по выпуску."),
    QString(),
    QStringLiteral("Для одновременной загрузки еще одного (предыдущего или следующего)"),
    QStringLiteral("выпуска для сравнительного анализа выберите пункт меню"),
    QStringLiteral("\"Выпуск/Вторичный предыдущий\" (Shift+Alt+B) или \"Вторичный следующий\""),
    QStringLiteral("(Shift+Alt+B) (на графиках эти данные отображаются отдельными точками"),
    QStringLiteral("в отличие от данных первичного выпуска, отображаемых сплошными линиями)."),
    QString(),
    QStringLiteral("Выход из программы: \"Выпуск/Выход\" или Alt-X или Alt-F4 или кнопка"),
    QStringLiteral("закрытия в верхнем правом углу окна."),
    QString(),
    QStringLiteral("Другие возможности программы описаны в файле АРХИВ.DOC."),
};

// The secondary text page before a secondary ascent is opened.
inline const QStringList rsMainSecondaryPrompt = {
    QStringLiteral("Выберите пункт меню Выпуск/Вторичный(Alt-S) для загрузки еще одного зонда"),
    QStringLiteral("для сравнительного анализа"),
    QString(),
    QString(),
};

// ---- menu ----
inline const QString rsMainMenuAscent = QStringLiteral("&Выпуск");
inline const QString rsMainMenuAscentHint = QStringLiteral("Загрузка данных");
inline const QString rsMainMenuPrimary = QStringLiteral("&Открыть");
inline const QString rsMainMenuPrimaryPrev = QStringLiteral("Открыть &предыдущий");
inline const QString rsMainMenuPrimaryNext = QStringLiteral("Открыть &следующий");
inline const QString rsMainMenuSecondary = QStringLiteral("&Вторичный");
inline const QString rsMainMenuSecondaryPrev = QStringLiteral("&Вторичный предыдущий");
inline const QString rsMainMenuSecondaryNext = QStringLiteral("&Вторичный следующий");
inline const QString rsMainMenuCopyDisk = QStringLiteral("Копировать на дискету");
inline const QString rsMainMenuSetRaw = QStringLiteral("\"Сырые\" данные..");
inline const QString rsMainMenuSetRes = QStringLiteral("Результаты обработки..");
inline const QString rsMainMenuSetAll = QStringLiteral("Все файлы..");
inline const QString rsMainMenuSetTable = QStringLiteral("Протокол..");
inline const QString rsMainMenuMapi = QStringLiteral("Отправить по e-mail");
inline const QString rsMainMenuExit = QStringLiteral("Вы&ход");
inline const QString rsMainMenuExitHint = QStringLiteral("Выход из программы");
inline const QString rsMainMenuEdit = QStringLiteral("&Правка");
inline const QString rsMainMenuReload = QStringLiteral("Обновить");
inline const QString rsMainMenuReloadRaw = QStringLiteral("Обновить \"сырые\"");
inline const QString rsMainMenuUndoZoom = QStringLiteral("Отменить увеличение");
inline const QString rsMainMenuClearSecondary = QStringLiteral("Очистить вторичный");
inline const QString rsMainMenuCopy = QStringLiteral("Копировать");
inline const QString rsMainMenuCopyAsIs = QStringLiteral("Копировать \"как есть\"");
inline const QString rsMainMenuCopySelected = QStringLiteral("Копировать выделение");
inline const QString rsMainMenuComments = QStringLiteral("Заметки");
inline const QString rsMainMenuAddComment = QStringLiteral("Редактировать");
inline const QString rsMainMenuDelComment = QStringLiteral("Удалить");
inline const QString rsMainMenuService = QStringLiteral("&Сервис");
inline const QString rsMainMenuPrint = QStringLiteral("Печать");
inline const QString rsMainMenuPrintSelected = QStringLiteral("Печатать выделение");
inline const QString rsMainMenuExportChart = QStringLiteral("Экспорт диаграммы");
inline const QString rsMainMenuSaveBmp = QStringLiteral("BMP");
inline const QString rsMainMenuSaveWmf = QStringLiteral("WMF");
inline const QString rsMainMenuSavePng = QStringLiteral("PNG");
inline const QString rsMainMenuSaveSvg = QStringLiteral("SVG");
inline const QString rsMainMenuSavePdf = QStringLiteral("PDF");
inline const QString rsMainMenuFiles = QStringLiteral("Файлы");
inline const QString rsMainMenuXYMarks = QStringLiteral("Метки на траектории");
inline const QString rsMainMenuOptions = QStringLiteral("&Установки");
inline const QString rsMainMenuAutoRes = QStringLiteral("Автопоиск выпусков");
inline const QString rsMainMenuAutoRaw = QStringLiteral("Автопоиск \"сырых\" данных");
inline const QString rsMainMenuIntervalDesign = QStringLiteral("Периодичность зондирования");
inline const QString rsMainMenuInterval = QStringLiteral("&Интервал зондирования");  // + TAB + hours
inline const QString rsMainMenuPrinterSetup = QStringLiteral("Настройки принтера..");
inline const QString rsMainMenuZipCopySend = QStringLiteral("Архивировать для отправки");
inline const QString rsMainMenuAbout = QStringLiteral("О программе");

// ---- sounding interval input ----
inline const QString rsMainIntervalCaption = QStringLiteral("Введите интервал зондирования");
inline const QString rsMainIntervalPrompt = QStringLiteral("Интервал (6-24ч):");

// ---- About box ----
inline const QString rsMainAboutReturn = QStringLiteral("Возврат");
inline const QString rsMainAboutPanelHint = QStringLiteral("Наши координаты");
inline const QString rsMainAboutProduct = QStringLiteral("Архив Сомбрейн 2005-2026");
inline const QString rsMainAboutVersion = QStringLiteral("Версия %1");  // the program's version
inline const QString rsMainAboutMaker = QStringLiteral("Группа разработки программ аэрологической станции");
inline const QString rsMainAboutWebHint = QStringLiteral("Зеркало домашней страницы");
inline const QString rsMainAboutMailHint = QStringLiteral("e-mail");

// ---- opening, reloading and clearing ascents ----
inline const QString rsMainOpenError = QStringLiteral(":Ошибка открытия файла(ов)");
inline const QString rsMainReadError = QStringLiteral(":Ошибка чтения файла(ов)");
inline const QString rsMainSelectAscent = QStringLiteral("Выбор выпуска");
inline const QString rsMainFindProtocol = QStringLiteral("Найдите таблицу выпуска ");           // + PrimaryName
inline const QString rsMainFindTelemetry = QStringLiteral("Найдите данные телеметрии выпуска ");  // + PrimaryName
inline const QString rsMainFindCoordinates = QStringLiteral("Найдите данные координат выпуска ");  // + PrimaryName
inline const QString rsMainSelectSecondary = QStringLiteral("Выбор вторичного выпуска");
inline const QString rsMainFindSecProtocol = QStringLiteral("Найдите таблицу вторичного выпуска ");
