#include "AppFixture.h"
#include "app/ContactPage.h"
#include "data/Cascade.h"
#include "data/EngineError.h"
#include "data/FreshRowsHolder.h"
#include "data/Identifiers.h"
#include "data/Table.h"
#include "data/TableChain.h"
#include "support/PgCluster.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <thread>

using namespace nerova;
using namespace nerova::test;

namespace {

const QString kChanged = QStringLiteral("This record was changed by another user. Your changes "
                                        "are kept on screen; Cancel to see theirs.");

// The other tester: a program of its own on the same office database.
struct Colleague {
    explicit Colleague(TempDatabase& office) : db(office.registryPath(), office.dataDir()) {
        company.open();
    }
    void setCity(const QString& city) {
        company.edit();
        company.setValue("City", city);
        company.post();
    }
    Database db;
    Table company{db, TableId::Company};
};

int rowCount(Database& db, TableId id) {
    Table t(db, id);
    t.open();
    return t.recordCount();
}

} // namespace

// Two testers on one office database: nobody's save ever overwrites the other's unseen.
class OfficeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!PgCluster::shared().available())
            QFAIL(qPrintable(PgCluster::shared().skipReason()));
    }

    void saveOverAnotherUsersChangeIsRefused_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted") << true;
    }
    void saveOverAnotherUsersChangeIsRefused() {
        QFETCH(bool, deleted);
        TempDatabase office(true, TempDatabase::Where::Server);
        Table mine(office.db(), TableId::Company);
        mine.open();
        Colleague other(office);
        if (deleted)
            other.company.remove();
        else
            other.setCity("Theirs");
        mine.edit();
        mine.setValue("City", "Mine");
        try {
            mine.post();
            QFAIL("another user's change was overwritten");
        } catch (const EngineError& e) {
            QCOMPARE(e.text(), kChanged);
            QCOMPARE(e.code(), EngineError::Code::Conflict);
        }
        QCOMPARE(mine.state(), TableState::Edit);
        QCOMPARE(mine.asString("City"), QString("Mine"));
        mine.cancel();
        if (deleted) {
            QCOMPARE(mine.recordCount(), 0);
        } else {
            QCOMPARE(mine.asString("City"), QString("Theirs"));
            mine.edit(); // now the row as it is: the save goes through
            mine.setValue("City", "Mine");
            mine.post();
            other.company.refresh();
            QCOMPARE(other.company.asString("City"), QString("Mine"));
        }
    }

    // The server ended our session (a restart, an administrator) between two saves: the
    // save finds out before it sends anything, connects again and goes through.
    void saveAfterTheSessionEndedGoesThrough_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("session ended") << false;
        QTest::newRow("server restarted") << true;
    }
    void saveAfterTheSessionEndedGoesThrough() {
        QFETCH(bool, restart);
        TempDatabase office(true, TempDatabase::Where::Server);
        Table mine(office.db(), TableId::Company);
        mine.open();
        if (restart) {
            QVERIFY(PgCluster::shared().restartServer());
        } else {
            Colleague other(office);
            other.db.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE "
                          "datname = current_database() AND pid <> pg_backend_pid()");
        }
        mine.edit();
        mine.setValue("City", "Mine");
        mine.post();
        QCOMPARE(mine.state(), TableState::Browse);
        Colleague after(office);
        QCOMPARE(after.company.asString("City"), QString("Mine"));
    }

    // A server that takes no connection: one plain message, the edit kept; once it takes
    // them again the same save goes through.
    void saveWhileTheServerRefusesSaysSoOnce() {
        TempDatabase office(true, TempDatabase::Where::Server);
        Table mine(office.db(), TableId::Company);
        mine.open();
        Colleague other(office);
        // The database is closed to new connections from another one of the server's.
        Database admin(DataLocation{true, {}, PgCluster::shared().uriFor("postgres")});
        admin.engineDescription();
        const QString name = PgCluster::databaseOf(office.db().location().connection);
        admin.exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(name));
        other.db.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE "
                      "datname = current_database() AND pid <> pg_backend_pid()");
        mine.edit();
        mine.setValue("City", "Mine");
        try {
            mine.post();
            QFAIL("a save without a server reported success");
        } catch (const EngineError& e) {
            QVERIFY2(e.text().startsWith("The connection to the database server was lost and "
                                         "could not be made again: ") &&
                         e.text().count("connection to") == 2 && !e.text().contains('\n'),
                     qPrintable(e.text()));
        }
        QCOMPARE(mine.state(), TableState::Edit);
        admin.exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(name));
        mine.post();
        other.company.refresh();
        QCOMPARE(other.company.asString("City"), QString("Mine"));
    }

    // A location saved under a company another tester deleted would be stored under no
    // company at all.
    void newRowUnderADeletedOwnerIsRefused() {
        TempDatabase office(true, TempDatabase::Where::Server);
        TableChain mine(office.db());
        mine.open(TableId::Location);
        Colleague other(office);
        deleteWithDependants(other.db, TableId::Company, {"ABC Paint Company"});
        mine.location.insert();
        mine.location.setValue("LocationID", "North");
        try {
            mine.location.post();
            QFAIL("a location was saved under a deleted company");
        } catch (const EngineError& e) {
            QCOMPARE(e.text(), QString("The Company record was deleted by another user; your new "
                                       "Location was not saved."));
        }
        QCOMPARE(mine.location.state(), TableState::Insert);
        QCOMPARE(rowCount(other.db, TableId::Location), 0);
    }

    // One tester saves a location while another deletes its company: whichever comes
    // second waits for the first and sees what it did, so no location outlives its company.
    void insertMeetingADeleteLeavesNoOrphan_data() {
        QTest::addColumn<bool>("insertFirst");
        QTest::newRow("the insert first") << true;
        QTest::newRow("the delete first") << false;
    }
    void insertMeetingADeleteLeavesNoOrphan() {
        QFETCH(bool, insertFirst);
        TempDatabase office(true, TempDatabase::Where::Server);
        TableChain mine(office.db());
        mine.open(TableId::Location);
        Colleague other(office);
        // The first one's transaction stays open until the second waits on it.
        Database& first = insertFirst ? office.db() : other.db;
        first.begin();
        const auto insert = [&] {
            mine.location.insert();
            mine.location.setValue("LocationID", "North");
            mine.location.post();
        };
        const auto remove = [&] {
            deleteWithDependants(other.db, TableId::Company, {"ABC Paint Company"});
        };
        if (insertFirst)
            insert();
        else
            remove();
        std::thread committer([&first] {
            QThread::msleep(400);
            first.commit();
        });
        QString refused;
        try {
            if (insertFirst)
                remove();
            else
                insert();
        } catch (const EngineError& e) {
            refused = e.text();
        }
        committer.join();
        QCOMPARE(refused, insertFirst ? QString()
                                      : QString("The Company record was deleted by another "
                                                "user; your new Location was not saved."));
        QCOMPARE(rowCount(other.db, TableId::Company), 0);
        QCOMPARE(rowCount(other.db, TableId::Location), 0);
    }

    // Another tester gave the company a new ID: deleting it or changing its ID by the old
    // one would do nothing and say nothing.
    void deleteOrChangeOfAChangedRecordIsRefused_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete") << true;
        QTest::newRow("change ID") << false;
    }
    void deleteOrChangeOfAChangedRecordIsRefused() {
        QFETCH(bool, deleting);
        TempDatabase office(true, TempDatabase::Where::Server);
        TableChain mine(office.db());
        mine.open(TableId::Flow);
        Colleague other(office);
        changeIdentifier(other.db, TableId::Company, {"ABC Paint Company"}, "Theirs");
        try {
            if (deleting)
                deleteWithDependants(office.db(), TableId::Company, {"ABC Paint Company"});
            else
                changeIdentifier(office.db(), TableId::Company, {"ABC Paint Company"}, "Mine");
            QFAIL("a change of a record that is gone reported success");
        } catch (const EngineError& e) {
            QCOMPARE(e.code(), EngineError::Code::Conflict);
            QCOMPARE(e.text(), deleting ? deleteRefusedText()
                                        : QString("This record was changed by another user; its "
                                                  "ID was not changed. The window shows it as "
                                                  "it is now."));
        }
        other.company.refresh();
        QCOMPARE(other.company.asString("CompanyID"), QString("Theirs"));
        QCOMPARE(rowCount(other.db, TableId::Flow), 3);
    }

    void unusableServerAliasIsReported_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in the alias") << "postgresql://nerova:secret@localhost/office"
                                               << "A password does not belong";
        QTest::newRow("no server there") << "postgresql:///office?host=/nonexistent&port=5999"
                                         << "Cannot connect to the";
    }
    void unusableServerAliasIsReported() {
        QFETCH(QString, connection);
        QFETCH(QString, said);
        AppFixture f(false);
        QFile registry(f.db.registryPath());
        QVERIFY(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        registry.write(("[NRVA2002]\nCONNECTION=" + connection + "\n").toUtf8());
        registry.close();
        f.prompt.buttons.enqueue(Prompt::Button::Ok);
        f.open();
        const QString text = f.prompt.lastText();
        QVERIFY2(text.startsWith(said), qPrintable(text));
        // Where to mend it, once the alias itself could be read; and no record count.
        QVERIFY2(!said.startsWith("Cannot") ||
                     (text.contains("alias NRVA2002") && text.contains("aliases.ini")),
                 qPrintable(text));
        QCOMPARE(child<QLabel>(*f.form, "RecCountPanel")->text(), QString());
        QVERIFY(!f.company().isOpen());
    }

    // Their save comes while the user types: what is typed is never changed under the user,
    // however long the window waits, and the save is refused.
    void windowKeepsTheTypedTextWhenRefused() {
        AppFixture f(true, TempDatabase::Where::Server);
        TMainForm1& w = f.open();
        Colleague other(f.db);
        QTest::keyClicks(child<ContactPage>(w, "CompanyPage")->field("City"), "X");
        other.setCity("Theirs");
        QTest::qWait(FreshRowsHolder::kIntervalMs + 500);
        QCOMPARE(f.company().asString("City"), QString("MaplewoodX"));
        f.prompt.buttons.enqueue(Prompt::Button::Ok);
        child<QPushButton>(w, "SaveBtn")->click();
        QCOMPARE(f.prompt.lastText(), kChanged);
        QCOMPARE(f.company().state(), TableState::Edit);
        QCOMPARE(f.company().asString("City"), QString("MaplewoodX"));
        f.prompt.buttons.enqueue(Prompt::Button::Yes);
        click(w, "CancelBtn");
        QCOMPARE(f.company().asString("City"), QString("Theirs"));
        auto* city = qobject_cast<QLineEdit*>(child<ContactPage>(w, "CompanyPage")->field("City"));
        QVERIFY(city);
        QCOMPARE(city->text(), QString("Theirs"));
    }

    // A record only shown follows another tester's save or delete by itself, without a word.
    void shownRecordFollowsAnotherTester_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("saved") << false;
        QTest::newRow("deleted") << true;
    }
    void shownRecordFollowsAnotherTester() {
        QFETCH(bool, deleted);
        AppFixture f(true, TempDatabase::Where::Server);
        TMainForm1& w = f.open();
        auto* city = qobject_cast<QLineEdit*>(child<ContactPage>(w, "CompanyPage")->field("City"));
        QVERIFY(city);
        Colleague other(f.db);
        if (deleted)
            deleteWithDependants(other.db, TableId::Company, {"ABC Paint Company"});
        else
            other.setCity("Theirs");
        QTRY_COMPARE_WITH_TIMEOUT(city->text(), QString(deleted ? "" : "Theirs"), 2000);
        QCOMPARE(f.company().recordCount(), deleted ? 0 : 1);
        QCOMPARE(f.pump().recordCount(), deleted ? 0 : 1);
        QVERIFY(f.prompt.texts().isEmpty());
    }

    // Deleting what another tester changed since it was shown would throw their work away
    // unseen: refused, and the window shows their changes.
    void deleteOfAChangedRecordIsRefusedInTheWindow() {
        AppFixture f(true, TempDatabase::Where::Server);
        TMainForm1& w = f.open();
        Colleague other(f.db);
        other.setCity("Theirs");
        f.prompt.buttons.enqueue(Prompt::Button::Yes);
        f.prompt.buttons.enqueue(Prompt::Button::Ok);
        child<QPushButton>(w, "DeleteBtn")->click();
        QCOMPARE(f.prompt.lastText(), deleteRefusedText());
        QCOMPARE(rowCount(other.db, TableId::Flow), 3);
        auto* city = qobject_cast<QLineEdit*>(child<ContactPage>(w, "CompanyPage")->field("City"));
        QCOMPARE(city->text(), QString("Theirs"));
    }
};

QTEST_MAIN(OfficeTest)
#include "office_test.moc"
