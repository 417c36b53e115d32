// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of copying to removable media, the mail hand-off, the ascent notes and
// the file inventory. File-name extensions come from rs_data.h.

#include "resources/Text.h"

#include <QString>

// ---- ascent notes ----
inline const QString rsDlvNotesStation = QStringLiteral("Станция");
// the first lines of a new notes file: they are the archive's, in Russian whatever the language
inline const QString rsDlvNotesTitle = QStringLiteral("Заметки к выпуску:");
// the title of the built-in notes editor: + the ascent's name
inline constexpr Text rsDlvNotesEditorTitle{QT_TRANSLATE_NOOP("quorx", "Заметки к выпуску:")};
inline constexpr Text rsDlvCannotCreate{QT_TRANSLATE_NOOP("quorx", ":Не могу создать файл")};
inline constexpr Text rsDlvOpenError{QT_TRANSLATE_NOOP("quorx", ":Ошибка открытия файла(ов)")};
// after the failed start of the notes editor: %1 the editor, %2 the setting's
// key, %3 its section, %4 the settings file
inline constexpr Text rsDlvEditorNotStarted{
    QT_TRANSLATE_NOOP("quorx", "Редактор заметок \"%1\" не запускается; его задаёт параметр \"%2\" в разделе [%3] файла %4")};
// the built-in notes editor
inline constexpr Text rsDlvNotesEditorName{QT_TRANSLATE_NOOP("quorx", "Заметки")};
inline constexpr Text rsDlvNotesSave{QT_TRANSLATE_NOOP("quorx", "&Сохранить")};
inline constexpr Text rsDlvNotesClose{QT_TRANSLATE_NOOP("quorx", "&Закрыть")};
inline constexpr Text rsDlvNotesSaveQuestion{QT_TRANSLATE_NOOP("quorx", "Сохранить изменения в заметках?")};
inline constexpr Text rsDlvNotesSaveError{QT_TRANSLATE_NOOP("quorx", ":Ошибка записи файла")};
inline constexpr Text rsDlvDeleteError{QT_TRANSLATE_NOOP("quorx", ":Ошибка удаления файла(ов)")};

// ---- copying to the floppy folder ----
// The default "Дискета" folder; it counts as removable without looking.
inline const QString rsDlvFloppyDefault = QStringLiteral("/media/floppy/");
inline constexpr Text rsDlvInsertDisk{QT_TRANSLATE_NOOP("quorx", "Вставьте дискету в дисковод ")};
inline constexpr Text rsDlvCopyError{QT_TRANSLATE_NOOP("quorx", ":Ошибка копирования файла(ов)")};
// why a copy cannot replace a file of the medium that is the copied file itself
inline constexpr Text rsDlvSameFile{QT_TRANSLATE_NOOP("quorx", "это сам копируемый файл")};
inline constexpr Text rsDlvCopyCancel{QT_TRANSLATE_NOOP("quorx", "&Отмена")};
// Asked before a file in the floppy folder is replaced; %1 the file name, %2 the folder.
inline constexpr Text rsDlvReplaceQuestion{
    QT_TRANSLATE_NOOP("quorx", "Файл \"%1\" уже есть в папке \"%2\".\nЗаменить его?")};

// ---- the ZIP packer's own texts ----
inline constexpr Text rsDlvZipWait{QT_TRANSLATE_NOOP("quorx", "подождите ...")};
inline constexpr Text rsDlvZipCancel{QT_TRANSLATE_NOOP("quorx", "&Отмена")};
inline constexpr Text rsDlvZipNoAccess{QT_TRANSLATE_NOOP("quorx", "Нет доступа к выбранному устройству!")};
inline constexpr Text rsDlvZipCannotCreate{QT_TRANSLATE_NOOP("quorx", "Невозможно создать ")};  // + LF + quoted path
inline constexpr Text rsDlvZipNotZip{QT_TRANSLATE_NOOP("quorx", "не является нормальным Zip архивом.")};  // quoted path + LF + this
inline constexpr Text rsDlvZipNoFiles{QT_TRANSLATE_NOOP("quorx", "Не выбран ни один файл.")};

// ---- the mail hand-off ----
inline constexpr Text rsDlvMailProblem{QT_TRANSLATE_NOOP("quorx", "Проблемы с отправкой файлов")};
inline const QString rsDlvSmtpPrefix = QStringLiteral("SMTP:");
inline const QString rsDlvMailProgram = QStringLiteral("xdg-email");
// after the mail program's name: why the hand-off failed
inline constexpr Text rsDlvMailMissing{QT_TRANSLATE_NOOP("quorx", ": программа не найдена")};
inline constexpr Text rsDlvMailNotRun{QT_TRANSLATE_NOOP("quorx", ": программа не запустилась или прервана")};
inline constexpr Text rsDlvMailExitStatus{QT_TRANSLATE_NOOP("quorx", ": код завершения ")};

// ---- the file inventory ----
inline const QString rsDlvInventorySeparator = QStringLiteral("\r--------------\r");
// " <dd-mm-yy hh:nn:ss> " in the date-time format of QDateTime::toString.
inline const QString rsDlvInventoryTimePattern = QStringLiteral(" <dd-MM-yy hh:mm:ss> ");
