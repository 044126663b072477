#include "app/CopyCommand.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "support/PgCluster.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QtTest>

using namespace nerova;
using nerova::test::PgCluster;
using nerova::test::TempDatabase;

// The command line's copy between the file database and an office server, as a user types it.
class CopyCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyToAndFromTheOffice() {
        if (!PgCluster::shared().available())
            QFAIL(qPrintable(PgCluster::shared().skipReason()));
        TempDatabase file;
        const QString office = PgCluster::shared().createDatabase();
        {
            QFile registry(file.registryPath());
            QVERIFY(registry.open(QIODevice::Append | QIODevice::Text));
            registry.write(("[OFFICE]\nCONNECTION=" + office + "\n").toUtf8());
        }
        const QList<TableTally> demo = tallyDatabase(file.db());
        const auto run = [&](const QStringList& args, QString* said = nullptr) {
            QString text;
            QTextStream out(&text);
            QTextStream err(&text);
            const int code = runCopyCommand(QStringList{"nerova2002"} + args, file.registryPath(),
                                            file.dataDir(), out, err);
            if (said)
                *said = text;
            return code;
        };
        QString said;
        QCOMPARE(run({"--copy-to", "OFFICE"}, &said), 0);
        QVERIFY2(said.contains("Every row was copied and checked."), qPrintable(said));
        QCOMPARE(run({"--copy-to", "OFFICE"}, &said), 1); // the office holds rows now
        QVERIFY2(said.contains("--replace"), qPrintable(said));
        QCOMPARE(run({"--copy-from", office}, &said), 1); // and so does the file database
        QCOMPARE(run({"--copy-from", "OFFICE", "--replace"}, &said), 0);
        QCOMPARE(tallyDatabase(file.db()), demo);
        QCOMPARE(run({"--copy-to", file.path("laptop")}, &said), 0);
        QVERIFY2(said.contains("NRVA2002company: 1 row, checksum"), qPrintable(said));
        QCOMPARE(run({"--copy-to", "OFICE"}, &said), 1);
        QVERIFY2(said.contains("neither an alias"), qPrintable(said));
        QCOMPARE(run({"--copy-to"}), 2);
        QCOMPARE(run({"--replace"}), -1);
    }

    // Each refusal names what is wrong, prints no password and leaves no folder behind.
    void refusalsSayWhatIsWrong() {
        TempDatabase file;
        QFile plain(file.path("notes.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString fresh = file.path("new/deeper");
        const struct {
            QStringList args;
            const char* said;
        } cases[] = {
            {{"--copy-to", "postgresql://tester:secret@localhost:1/x"}, "does not belong"},
            {{"--copy-to", "postgresql://localhost:1/x?sslmode=disable&password=secret"},
             "postgresql://localhost:1/x?sslmode=disable)"},
            {{"--copy-to", file.dataDir()}, "is the database this program works on"},
            {{"--copy-to", "NRVA2002"}, "is the database this program works on"},
            {{"--copy-to", plain.fileName()}, "is a file, not a folder"},
            {{"--copy-from", fresh}, ""}, // a source without tables
        };
        for (const auto& c : cases) {
            QString text;
            QTextStream out(&text);
            QTextStream err(&text);
            QCOMPARE(runCopyCommand(QStringList{"nerova2002"} + c.args, file.registryPath(),
                                    file.dataDir(), out, err),
                     1);
            const bool beforeCopying = *c.said != 0;
            QVERIFY2(text.contains(QLatin1String(c.said)) && !text.contains("secret") &&
                         !(beforeCopying && text.contains("Copying")) &&
                         !text.contains("another copy"),
                     qPrintable(text));
        }
        QVERIFY(!QFileInfo::exists(file.path("new")));
    }
};

QTEST_GUILESS_MAIN(CopyCommandTest)
#include "copy_command_test.moc"
