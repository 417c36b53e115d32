// quorx-demo-archive <folder> [--now "yyyy-MM-dd HH:mm"] [--by-years]
// Writes a demo archive of radiosonde ascents into <folder>.

#include "tools/demo/DemoModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <string_view>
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
  parser.addOption(nowOption);
  parser.addOption(yearsOption);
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

  // The folder's own bytes: a name that is not UTF-8 would be read as another
  // folder (one spelt with U+FFFD), and the archive would be written there.
  QByteArray raw;
  for (int i = argc - 1; i > 0; --i)
    if (argv[i][0] != '-' && (i == 1 || std::string_view(argv[i - 1]) != "--now")) {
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
