// SPDX-License-Identifier: GPL-3.0-or-later
// quorx-demo-archive <folder> [--now "yyyy-MM-dd HH:mm"] [--by-years] [--days N] [--levels N] [--levels-only]
// Writes a demo archive of radiosonde ascents into <folder>.

#include "tools/demo/DemoModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <set>
#include <string_view>
#include <tuple>
#include <unistd.h>

#include "core/data/arcdata.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorx-demo-archive"));
  QTextStream out(stdout), err(stderr);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Writes a demo archive of radiosonde ascents (RESULT/, DATA/, PROG/) into a folder."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("the archive root to write (made if missing)"));
  const QCommandLineOption nowOption(QStringList{QStringLiteral("now")},
                                     QStringLiteral("the clock time the archive is written for (default: now)"),
                                     QStringLiteral("yyyy-MM-dd HH:mm"));
  const QCommandLineOption yearsOption(QStringList{QStringLiteral("by-years")},
                                       QStringLiteral("put year folders (yyyy) above the month folders"));
  const QCommandLineOption daysOption(QStringList{QStringLiteral("days")},
                                      QStringLiteral("days of ascents before the proposed term (default 15; 7305 for twenty years)"),
                                      QStringLiteral("N"));
  const QCommandLineOption levelsOption(QStringList{QStringLiteral("levels")},
                                        QStringLiteral("levels of every ascent (default 720)"), QStringLiteral("N"));
  const QCommandLineOption levelsOnlyOption(QStringList{QStringLiteral("levels-only")},
                                            QStringLiteral("write only the processed levels (.EDT) of the ascents"));
  parser.addOption(nowOption);
  parser.addOption(yearsOption);
  parser.addOption(daysOption);
  parser.addOption(levelsOption);
  parser.addOption(levelsOnlyOption);
  if (!parser.parse(app.arguments())) {
    err << parser.errorText() << "\n" << parser.helpText();
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    out << parser.helpText();
    return 0;
  }
  const QStringList args = parser.positionalArguments();
  if (args.size() != 1 || args.first().isEmpty()) {
    err << "quorx-demo-archive: give exactly one folder\n" << parser.helpText();
    return 2;
  }

  demo::ArchiveOptions options;
  options.Now = QDateTime::currentDateTime();
  if (parser.isSet(nowOption)) {
    options.Now = QDateTime::fromString(parser.value(nowOption), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!options.Now.isValid()) {
      err << "quorx-demo-archive: --now wants \"yyyy-MM-dd HH:mm\", not \"" << parser.value(nowOption) << "\"\n";
      return 2;
    }
  }
  options.ByYears = parser.isSet(yearsOption);
  options.LevelsOnly = parser.isSet(levelsOnlyOption);
  for (const auto& [option, value, high] : {std::tuple{&daysOption, &options.Days, 40000},
                                            std::tuple{&levelsOption, &options.Levels, 100000}}) {
    if (!parser.isSet(*option)) continue;
    bool ok = false;
    *value = parser.value(*option).toInt(&ok);
    if (!ok || *value < 1 || *value > high) {
      err << "quorx-demo-archive: --" << option->names().first() << " wants a whole number from 1 to " << high
          << ", not \"" << parser.value(*option) << "\"\n";
      return 2;
    }
  }

  // The folder's own bytes: a name that is not UTF-8 would be read as another
  // folder (one spelt with U+FFFD), and the archive would be written there.
  QByteArray raw;
  const std::set<std::string_view> valued = {"--now", "--days", "--levels"};  // options followed by their value
  for (int i = argc - 1; i > 0; --i)
    if (argv[i][0] != '-' && (i == 1 || !valued.contains(std::string_view(argv[i - 1])))) {
      raw = argv[i];
      break;
    }
  char cwd[4096];
  if (!IsUtf8Path(raw) || (QDir::isRelativePath(args.first()) && (!::getcwd(cwd, sizeof cwd) || !IsUtf8Path(cwd)))) {
    err << "quorx-demo-archive: " << QString::fromUtf8(raw)
        << ": the folder's name is not UTF-8; nothing written\n";
    return 2;
  }
  const QString root = QDir(args.first()).absolutePath();
  switch (demo::ExamineFolder(root)) {
    case demo::FolderState::Free:
      break;
    case demo::FolderState::EarlierDemo:
      if (!demo::RemoveEarlierDemo(root)) {
        err << "quorx-demo-archive: could not remove the earlier demo archive in " << root << "\n";
        return 1;
      }
      break;
    case demo::FolderState::Foreign:
      err << "quorx-demo-archive: " << root << " is not an empty folder and holds no earlier demo archive ("
          << demo::MarkerRelPath() << "); nothing written\n";
      return 2;
  }

  demo::ArchiveSummary summary;
  const QDateTime proposed = demo::WriteDemoArchive(root, options, &summary);
  if (!proposed.isValid()) {
    err << "quorx-demo-archive: could not write the archive into " << root << "\n";
    return 1;
  }
  const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm");
  out << "Demo archive in " << root << ": " << summary.Ascents << " ascents from " << summary.First.toString(fmt)
      << " to " << summary.Last.toString(fmt) << ", " << summary.Files << " files"
      << (options.ByYears ? " (year folders)" : "") << ".\n"
      << "Start the viewer in " << QDir(root).filePath(QStringLiteral("PROG")) << "; it proposes the term "
      << proposed.toString(fmt) << ".\n";
  return 0;
}
