#pragma once
// Texts of copying to removable media, the mail hand-off, the ascent notes and
// the file inventory. File-name extensions come from rs_data.h.

#include <QString>

// ---- ascent notes ----
inline const QString rsDlvNotesStation = QStringLiteral("Станция");
inline const QString rsDlvNotesTitle = QStringLiteral("Заметки к выпуску:");
inline const QString rsDlvCannotCreate = QStringLiteral(":Не могу создать файл");
inline const QString rsDlvOpenError = QStringLiteral(":Ошибка открытия файла(ов)");
// after the failed start of the notes editor: %1 the editor, %2 the setting's
// key, %3 its section, %4 the settings file
inline const QString rsDlvEditorNotStarted =
    QStringLiteral("Редактор заметок \"%1\" не запускается; его задаёт параметр \"%2\" в разделе [%3] файла %4");
// the built-in notes editor
inline const QString rsDlvNotesEditorName = QStringLiteral("Заметки");
inline const QString rsDlvNotesSave = QStringLiteral("&Сохранить");
inline const QString rsDlvNotesClose = QStringLiteral("&Закрыть");
inline const QString rsDlvNotesSaveQuestion = QStringLiteral("Сохранить изменения в заметках?");
inline const QString rsDlvNotesSaveError = QStringLiteral(":Ошибка записи файла");
inline const QString rsDlvDeleteError = QStringLiteral(":Ошибка удаления файла(ов)");

// ---- copying to the floppy folder ----
// The default "Дискета" folder; it counts as removable without looking.
inline const QString rsDlvFloppyDefault = QStringLiteral("/media/floppy/");
inline const QString rsDlvInsertDisk = QStringLiteral("Вставьте дискету в дисковод ");
inline const QString rsDlvCopyError = QStringLiteral(":Ошибка копирования файла(ов)");
// why a copy cannot replace a file of the medium that is the copied file itself
inline const QString rsDlvSameFile = QStringLiteral("это сам копируемый файл");
inline const QString rsDlvCopyCancel = QStringLiteral("&Отмена");
// Asked before a file in the floppy folder is replaced; %1 the file name, %2 the folder.
inline const QString rsDlvReplaceQuestion =
    QStringLiteral("Файл \"%1\" уже есть в папке \"%2\".\nЗаменить его?");

// ---- the ZIP packer's own texts ----
inline const QString rsDlvZipWait = QStringLiteral("подождите ...");
inline const QString rsDlvZipCancel = QStringLiteral("&Отмена");
inline const QString rsDlvZipNoAccess = QStringLiteral("Нет доступа к выбранному устройству!");
inline const QString rsDlvZipCannotCreate = QStringLiteral("Невозможно создать ");  // + LF + quoted path
inline const QString rsDlvZipNotZip = QStringLiteral("не является нормальным Zip архивом.");  // quoted path + LF + this
inline const QString rsDlvZipNoFiles = QStringLiteral("Не выбран ни один файл.");

// ---- the mail hand-off ----
inline const QString rsDlvMailProblem = QStringLiteral("Проблемы с отправкой файлов");
inline const QString rsDlvSmtpPrefix = QStringLiteral("SMTP:");
inline const QString rsDlvMailProgram = QStringLiteral("xdg-email");
// after the mail program's name: why the hand-off failed
inline const QString rsDlvMailMissing = QStringLiteral(": программа не найдена");
inline const QString rsDlvMailNotRun = QStringLiteral(": программа не запустилась или прервана");
inline const QString rsDlvMailExitStatus = QStringLiteral(": код завершения ");

// ---- the file inventory ----
inline const QString rsDlvInventorySeparator = QStringLiteral("\r--------------\r");
// " <dd-mm-yy hh:nn:ss> " in the date-time format of QDateTime::toString.
inline const QString rsDlvInventoryTimePattern = QStringLiteral(" <dd-MM-yy hh:mm:ss> ");
