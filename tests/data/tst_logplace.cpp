// SPDX-License-Identifier: GPL-3.0-or-later
// Where the error log goes: beside a program started from the user's own
// folder, in the state folder for an installed program (/usr, /opt, a folder
// of someone else), whoever runs it: root must not leave a file in /usr/bin.
#include "core/settings/settings.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

class TestLogPlace : public QObject {
  Q_OBJECT
 private slots:
  void logPlace_data() {
    QTest::addColumn<QString>("program");  // "@" the test folder
    QTest::addColumn<bool>("beside");
    QTest::newRow("the user's own folder") << "@/bin/quorx-archive" << true;
    QTest::newRow("installed in /usr/bin") << "/usr/bin/quorx-archive" << false;
    QTest::newRow("installed in /usr/local/bin") << "/usr/local/bin/quorx-archive" << false;
    QTest::newRow("a folder below /opt") << "/opt/quorx-archive/bin/quorx-archive" << false;
    QTest::newRow("/bin, a link into /usr on a merged system") << "/bin/quorx-archive" << false;
    QTest::newRow("another user's folder") << "@/other/quorx-archive" << false;
    QTest::newRow("a folder that is not there") << "@/gone/quorx-archive" << false;
    QTest::newRow("a folder that may not be written") << "@/locked/quorx-archive" << false;
  }
  void logPlace() {
    QFETCH(QString, program);
    QFETCH(bool, beside);
    TestEnv env;
    QDir().mkpath(env.Path(QStringLiteral("bin")));
    QDir().mkpath(env.Path(QStringLiteral("other")));
    QDir().mkpath(env.Path(QStringLiteral("locked")));
    if (::geteuid() == 0) {
      QCOMPARE(::chown(QFile::encodeName(env.Path(QStringLiteral("other"))).constData(), 65534, 65534), 0);
    } else if (QTest::currentDataTag() == QLatin1String("another user's folder")) {
      program = QStringLiteral("/var/tmp/quorx-archive");  // root's, and anybody may write there
    }
    if (::geteuid() == 0 && QTest::currentDataTag() == QLatin1String("a folder that may not be written"))
      QSKIP("root may write into any folder: its permission bits do not hold for root");
    QFile(env.Path(QStringLiteral("locked"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    program.replace(QLatin1Char('@'), env.Path());
    const QString path = ChooseLogPath(program);
    const QString name = QFileInfo(program).completeBaseName() + QStringLiteral(".LOG");
    QCOMPARE(path, beside ? QFileInfo(program).absolutePath() + QLatin1Char('/') + name
                          : env.Path(QStringLiteral("state/quorx-archive/")) + name);
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
    QFile(env.Path(QStringLiteral("locked"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

QTEST_GUILESS_MAIN(TestLogPlace)
#include "tst_logplace.moc"
