#include "AppFixture.h"
#include "app/ContactPage.h"
#include "data/EngineError.h"
#include "data/Table.h"
#include "support/PgCluster.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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

    // A server restart or a dropped network between two saves: the save that meets it
    // fails with the edit kept, the next one connects again and goes through.
    void lostConnectionKeepsTheEditAndComesBack() {
        TempDatabase office(true, TempDatabase::Where::Server);
        Table mine(office.db(), TableId::Company);
        mine.open();
        Colleague other(office);
        other.db.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                      "datname = current_database() AND pid <> pg_backend_pid()");
        mine.edit();
        mine.setValue("City", "Mine");
        try {
            mine.post();
            QFAIL("a save over a lost connection reported success");
        } catch (const EngineError& e) {
            QVERIFY2(e.text().startsWith("The connection to the database server was lost"),
                     qPrintable(e.text()));
        }
        QCOMPARE(mine.state(), TableState::Edit);
        mine.post();
        other.company.refresh();
        QCOMPARE(other.company.asString("City"), QString("Mine"));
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
        QVERIFY2(f.prompt.lastText().startsWith(said), qPrintable(f.prompt.lastText()));
        QVERIFY(!f.company().isOpen());
    }

    void windowKeepsTheTypedTextWhenRefused() {
        AppFixture f(true, TempDatabase::Where::Server);
        TMainForm1& w = f.open();
        Colleague other(f.db);
        other.setCity("Theirs");
        QTest::keyClicks(child<ContactPage>(w, "CompanyPage")->field("City"), "X");
        f.prompt.buttons.enqueue(Prompt::Button::Ok);
        child<QPushButton>(w, "SaveBtn")->click();
        QCOMPARE(f.prompt.lastText(), kChanged);
        QCOMPARE(f.company().state(), TableState::Edit);
        QCOMPARE(f.company().asString("City"), QString("MaplewoodX"));
        f.prompt.buttons.enqueue(Prompt::Button::Yes);
        w.CancelBtnClick();
        QCOMPARE(f.company().asString("City"), QString("Theirs"));
        auto* city = qobject_cast<QLineEdit*>(child<ContactPage>(w, "CompanyPage")->field("City"));
        QVERIFY(city);
        QCOMPARE(city->text(), QString("Theirs"));
    }
};

QTEST_MAIN(OfficeTest)
#include "office_test.moc"
