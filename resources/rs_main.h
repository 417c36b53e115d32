// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the program start, the settings files, the main window with its
// pages and menus, and the About box.

#include "resources/Text.h"

#include <QString>
#include <QStringList>
#include <iterator>

// ---- titles ----
inline constexpr Text rsMainCaption{QT_TRANSLATE_NOOP("quorx", "Архив Сомбрейн")};
inline constexpr Text rsMainAppTitle{QT_TRANSLATE_NOOP("quorx", "Архив Сомбрейн (посв. АЭ 22113)")};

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
inline constexpr Text rsMainTooLarge{QT_TRANSLATE_NOOP("quorx", ": файл слишком велик (%1 байт)")};

// ---- the archive's root ----
inline constexpr Text rsMainPathNotUtf8{
    QT_TRANSLATE_NOOP("quorx", ": имя папки не в кодировке UTF-8; программа не работает в папке с другим именем.")};
inline constexpr Text rsMainNoArchive{QT_TRANSLATE_NOOP("quorx", "Архив (папки RESULT и DATA) не найден.\n"
    "Укажите папку архива в командной строке: quorx-archive ПАПКА,\n"
    "или ключом \"Архив\" в разделе [Установки] файла ARCHIVE.INI.")};
// No archive at start: the first open offers to choose its folder (kept for later runs).
inline constexpr Text rsMainChooseArchiveOffer{QT_TRANSLATE_NOOP("quorx", "Выбрать папку архива?")};
inline constexpr Text rsMainChooseArchiveCaption{QT_TRANSLATE_NOOP("quorx", "Выбор папки архива")};
inline constexpr Text rsMainNotArchive{QT_TRANSLATE_NOOP("quorx", ": в папке нет архива (папки RESULT)")};  // after the folder
inline const QString rsMainDefaultEditor = QStringLiteral("xdg-open");
inline const QString rsMainDefaultPrinterFont = QStringLiteral("Courier New");

// ---- pages ----
inline constexpr Text rsMainPageHint{
    QT_TRANSLATE_NOOP("quorx", "Выбирайте мышкой закладки по левой стороне или используйте клавиши Ctrl-Tab")};
inline constexpr Text rsMainTabInstructions{QT_TRANSLATE_NOOP("quorx", "Инструкция")};
inline constexpr Text rsMainTabPrimary{QT_TRANSLATE_NOOP("quorx", "Первичный")};
inline constexpr Text rsMainTabTemp{QT_TRANSLATE_NOOP("quorx", "Температура и Влажность")};
inline constexpr Text rsMainTabWind{QT_TRANSLATE_NOOP("quorx", "Ветер")};
inline constexpr Text rsMainTabXY{QT_TRANSLATE_NOOP("quorx", "Траектория")};
inline constexpr Text rsMainTabZ{QT_TRANSLATE_NOOP("quorx", "Кривая подъема")};
inline constexpr Text rsMainTabTLM{QT_TRANSLATE_NOOP("quorx", "Телеметрия")};
inline constexpr Text rsMainTabCRD{QT_TRANSLATE_NOOP("quorx", "Координаты")};
inline constexpr Text rsMainTabSecondary{QT_TRANSLATE_NOOP("quorx", "Вторичный")};
inline constexpr Text rsMainHintPrim{QT_TRANSLATE_NOOP("quorx", "Данные из файла RES")};
inline constexpr Text rsMainHintSec{QT_TRANSLATE_NOOP("quorx", "Данные из файла RES для вторичного выпуска")};

// The instructions shown in the primary text page until the first ascent opens.
inline constexpr Text rsMainInstructionLines[] = {
    {QT_TRANSLATE_NOOP("quorx", "     Краткая памятка (показывается только после запуска программы)")},
    {QT_TRANSLATE_NOOP("quorx", "Программа служит для просмотра данных сохраненных выпусков.")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Выберите пункт меню \"Выпуск/Открыть\" (Alt-P) и задайте дату и срок")},
    {QT_TRANSLATE_NOOP("quorx", "выпуска для детального просмотра. Программа ищет, загружает и")},
    {QT_TRANSLATE_NOOP("quorx", "отображает в текстовом и графическом виде результаты обработки и")},
    {QT_TRANSLATE_NOOP("quorx", "координатно-телеметрическую информацию. Для перехода к предыдущему")},
    {QT_TRANSLATE_NOOP("quorx", "или следующему выпуску выберите \"Выпуск/Открыть предыдущий\" (Alt-B)")},
    {QT_TRANSLATE_NOOP("quorx", "или \"Выпуск/Открыть следующий\" (Alt-N).")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Щелкните мышкой по закладкам слева или используйте клавиши Ctrl-Tab")},
    {QT_TRANSLATE_NOOP("quorx", "для просмотра доступной информации.")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "На диаграммах ориентируйтесь на цвет линий и цвет соответствующих")},
    {QT_TRANSLATE_NOOP("quorx", "координатных осей. Поэкспериментируйте с мышкой и графиками - нажмите")},
    {QT_TRANSLATE_NOOP("quorx", "левую или правую клавишу и двигайте мышкой по графику. Правая кнопка")},
    {QT_TRANSLATE_NOOP("quorx", "обеспечивает перемещение графика, левая - масштабирование(при движении")},
    {QT_TRANSLATE_NOOP("quorx", "вправо и вниз - увеличение, влево и вверх - возвращение к исходному")},
    {QT_TRANSLATE_NOOP("quorx", "масштабу).")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "При просмотре текущего выпуска (во время работы ПО Гразел) нажмите")},
    {QT_TRANSLATE_NOOP("quorx", "\"Правка/Обновить\" (SHift+Alt+P) или \"Правка/Обновить 'сырые'\"")},
    {QT_TRANSLATE_NOOP("quorx", "(SHift+Alt+P) для подзагрузки вновь поступивших данных - всех (для")},
    {QT_TRANSLATE_NOOP("quorx", "загрузки результатов обработки в ПО Гразел нужно предварительно выбрать")},
    {QT_TRANSLATE_NOOP("quorx", "\"Выпуск/Сохранить\") или только координатно-телеметрических.")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Выберите пункт меню \"Правка/Заметки/Редактировать\" (Alt+C) для")},
    {QT_TRANSLATE_NOOP("quorx", "создания/редактирования файла с заметками/комментариями по выпуску.")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Для одновременной загрузки еще одного (предыдущего или следующего)")},
    {QT_TRANSLATE_NOOP("quorx", "выпуска для сравнительного анализа выберите пункт меню")},
    {QT_TRANSLATE_NOOP("quorx", "\"Выпуск/Вторичный предыдущий\" (Shift+Alt+B) или \"Вторичный следующий\"")},
    {QT_TRANSLATE_NOOP("quorx", "(Shift+Alt+B) (на графиках эти данные отображаются отдельными точками")},
    {QT_TRANSLATE_NOOP("quorx", "в отличие от данных первичного выпуска, отображаемых сплошными линиями).")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Выход из программы: \"Выпуск/Выход\" или Alt-X или Alt-F4 или кнопка")},
    {QT_TRANSLATE_NOOP("quorx", "закрытия в верхнем правом углу окна.")},
    {""},
    {QT_TRANSLATE_NOOP("quorx", "Другие возможности программы описаны в файле АРХИВ.DOC.")},
};
inline constexpr TextLines rsMainInstructions{rsMainInstructionLines, std::size(rsMainInstructionLines)};

// The secondary text page before a secondary ascent is opened.
inline constexpr Text rsMainSecondaryPromptLines[] = {
    {QT_TRANSLATE_NOOP("quorx", "Выберите пункт меню Выпуск/Вторичный(Alt-S) для загрузки еще одного зонда")},
    {QT_TRANSLATE_NOOP("quorx", "для сравнительного анализа")},
    {""},
    {""},
};
inline constexpr TextLines rsMainSecondaryPrompt{rsMainSecondaryPromptLines, std::size(rsMainSecondaryPromptLines)};

// ---- menu ----
inline constexpr Text rsMainMenuAscent{QT_TRANSLATE_NOOP("quorx", "&Выпуск")};
inline constexpr Text rsMainMenuAscentHint{QT_TRANSLATE_NOOP("quorx", "Загрузка данных")};
inline constexpr Text rsMainMenuPrimary{QT_TRANSLATE_NOOP("quorx", "&Открыть")};
inline constexpr Text rsMainMenuPrimaryPrev{QT_TRANSLATE_NOOP("quorx", "Открыть &предыдущий")};
inline constexpr Text rsMainMenuPrimaryNext{QT_TRANSLATE_NOOP("quorx", "Открыть &следующий")};
inline constexpr Text rsMainMenuSecondary{QT_TRANSLATE_NOOP("quorx", "&Вторичный")};
inline constexpr Text rsMainMenuSecondaryPrev{QT_TRANSLATE_NOOP("quorx", "&Вторичный предыдущий")};
inline constexpr Text rsMainMenuSecondaryNext{QT_TRANSLATE_NOOP("quorx", "&Вторичный следующий")};
inline constexpr Text rsMainMenuCopyDisk{QT_TRANSLATE_NOOP("quorx", "Копировать на дискету")};
inline constexpr Text rsMainMenuSetRaw{QT_TRANSLATE_NOOP("quorx", "\"Сырые\" данные..")};
inline constexpr Text rsMainMenuSetRes{QT_TRANSLATE_NOOP("quorx", "Результаты обработки..")};
inline constexpr Text rsMainMenuSetAll{QT_TRANSLATE_NOOP("quorx", "Все файлы..")};
inline constexpr Text rsMainMenuSetTable{QT_TRANSLATE_NOOP("quorx", "Протокол..")};
inline constexpr Text rsMainMenuMapi{QT_TRANSLATE_NOOP("quorx", "Отправить по e-mail")};
inline constexpr Text rsMainMenuExit{QT_TRANSLATE_NOOP("quorx", "Вы&ход")};
inline constexpr Text rsMainMenuExitHint{QT_TRANSLATE_NOOP("quorx", "Выход из программы")};
inline constexpr Text rsMainMenuEdit{QT_TRANSLATE_NOOP("quorx", "&Правка")};
inline constexpr Text rsMainMenuReload{QT_TRANSLATE_NOOP("quorx", "Обновить")};
inline constexpr Text rsMainMenuReloadRaw{QT_TRANSLATE_NOOP("quorx", "Обновить \"сырые\"")};
inline constexpr Text rsMainMenuUndoZoom{QT_TRANSLATE_NOOP("quorx", "Отменить увеличение")};
inline constexpr Text rsMainMenuClearSecondary{QT_TRANSLATE_NOOP("quorx", "Очистить вторичный")};
inline constexpr Text rsMainMenuCopy{QT_TRANSLATE_NOOP("quorx", "Копировать")};
inline constexpr Text rsMainMenuCopyAsIs{QT_TRANSLATE_NOOP("quorx", "Копировать \"как есть\"")};
inline constexpr Text rsMainMenuCopySelected{QT_TRANSLATE_NOOP("quorx", "Копировать выделение")};
inline constexpr Text rsMainMenuComments{QT_TRANSLATE_NOOP("quorx", "Заметки")};
inline constexpr Text rsMainMenuAddComment{QT_TRANSLATE_NOOP("quorx", "Редактировать")};
inline constexpr Text rsMainMenuDelComment{QT_TRANSLATE_NOOP("quorx", "Удалить")};
inline constexpr Text rsMainMenuService{QT_TRANSLATE_NOOP("quorx", "&Сервис")};
inline constexpr Text rsMainMenuPrint{QT_TRANSLATE_NOOP("quorx", "Печать")};
inline constexpr Text rsMainMenuPrintSelected{QT_TRANSLATE_NOOP("quorx", "Печатать выделение")};
inline constexpr Text rsMainMenuExportChart{QT_TRANSLATE_NOOP("quorx", "Экспорт диаграммы")};
inline constexpr Text rsMainMenuSaveBmp{QT_TRANSLATE_NOOP("quorx", "BMP")};
inline constexpr Text rsMainMenuSaveWmf{QT_TRANSLATE_NOOP("quorx", "WMF")};
inline constexpr Text rsMainMenuSavePng{QT_TRANSLATE_NOOP("quorx", "PNG")};
inline constexpr Text rsMainMenuSaveSvg{QT_TRANSLATE_NOOP("quorx", "SVG")};
inline constexpr Text rsMainMenuSavePdf{QT_TRANSLATE_NOOP("quorx", "PDF")};
inline constexpr Text rsMainMenuFiles{QT_TRANSLATE_NOOP("quorx", "Файлы")};
inline constexpr Text rsMainMenuXYMarks{QT_TRANSLATE_NOOP("quorx", "Метки на траектории")};
inline constexpr Text rsMainMenuOptions{QT_TRANSLATE_NOOP("quorx", "&Установки")};
inline constexpr Text rsMainMenuAutoRes{QT_TRANSLATE_NOOP("quorx", "Автопоиск выпусков")};
inline constexpr Text rsMainMenuAutoRaw{QT_TRANSLATE_NOOP("quorx", "Автопоиск \"сырых\" данных")};
inline constexpr Text rsMainMenuIntervalDesign{QT_TRANSLATE_NOOP("quorx", "Периодичность зондирования")};
inline constexpr Text rsMainMenuInterval{QT_TRANSLATE_NOOP("quorx", "&Интервал зондирования")};  // + TAB + hours
inline constexpr Text rsMainMenuPrinterSetup{QT_TRANSLATE_NOOP("quorx", "Настройки принтера..")};
inline constexpr Text rsMainMenuZipCopySend{QT_TRANSLATE_NOOP("quorx", "Архивировать для отправки")};
inline constexpr Text rsMainMenuAbout{QT_TRANSLATE_NOOP("quorx", "О программе")};
// The language's menu item and its choices name each language in its own words,
// whatever the interface's language.
inline const QString rsMainMenuLanguage = QStringLiteral("Язык / Language");
inline const QString rsMainMenuLanguageSystem = QStringLiteral("Как в системе / As the system");
inline const QString rsMainMenuLanguageRussian = QStringLiteral("Русский");
inline const QString rsMainMenuLanguageEnglish = QStringLiteral("English");
// The notice after a choice, in the language chosen.
inline const QString rsMainLanguageNextStartRussian = QStringLiteral("Язык сменится при следующем запуске программы.");
inline const QString rsMainLanguageNextStartEnglish = QStringLiteral("The language changes at the next start of the program.");
// after the user's settings file
inline constexpr Text rsMainLanguageNotKept{QT_TRANSLATE_NOOP("quorx", ": Ошибка записи файла; язык не сохранён")};

// ---- sounding interval input ----
inline constexpr Text rsMainIntervalCaption{QT_TRANSLATE_NOOP("quorx", "Введите интервал зондирования")};
inline constexpr Text rsMainIntervalPrompt{QT_TRANSLATE_NOOP("quorx", "Интервал (6-24ч):")};

// ---- About box ----
inline constexpr Text rsMainAboutReturn{QT_TRANSLATE_NOOP("quorx", "Возврат")};
inline constexpr Text rsMainAboutPanelHint{QT_TRANSLATE_NOOP("quorx", "Наши координаты")};
inline constexpr Text rsMainAboutProduct{QT_TRANSLATE_NOOP("quorx", "Архив Сомбрейн 2005-2026")};
inline constexpr Text rsMainAboutVersion{QT_TRANSLATE_NOOP("quorx", "Версия %1")};  // the program's version
inline constexpr Text rsMainAboutMaker{QT_TRANSLATE_NOOP("quorx", "Группа разработки программ аэрологической станции")};
inline constexpr Text rsMainAboutWebHint{QT_TRANSLATE_NOOP("quorx", "Зеркало домашней страницы")};
inline constexpr Text rsMainAboutMailHint{QT_TRANSLATE_NOOP("quorx", "e-mail")};

// ---- opening, reloading and clearing ascents ----
inline constexpr Text rsMainOpenError{QT_TRANSLATE_NOOP("quorx", ":Ошибка открытия файла(ов)")};
inline constexpr Text rsMainReadError{QT_TRANSLATE_NOOP("quorx", ":Ошибка чтения файла(ов)")};
inline constexpr Text rsMainSelectAscent{QT_TRANSLATE_NOOP("quorx", "Выбор выпуска")};
inline constexpr Text rsMainFindProtocol{QT_TRANSLATE_NOOP("quorx", "Найдите таблицу выпуска ")};           // + PrimaryName
inline constexpr Text rsMainFindTelemetry{QT_TRANSLATE_NOOP("quorx", "Найдите данные телеметрии выпуска ")};  // + PrimaryName
inline constexpr Text rsMainFindCoordinates{QT_TRANSLATE_NOOP("quorx", "Найдите данные координат выпуска ")};  // + PrimaryName
inline constexpr Text rsMainSelectSecondary{QT_TRANSLATE_NOOP("quorx", "Выбор вторичного выпуска")};
inline constexpr Text rsMainFindSecProtocol{QT_TRANSLATE_NOOP("quorx", "Найдите таблицу вторичного выпуска ")};
