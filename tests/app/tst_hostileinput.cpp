// 200 hostile strings through every place the user types text that is stored
// or sent: the search box, the address bar, the favorite edit, the home page
// and the name of a Favorites-folder entry. Nothing may crash, every stored
// value must read back exactly, every search query must be a well-formed URL,
// and no file may land outside the Favorites folder.
#include "support/testenv.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <functional>
#include <QtTest>

namespace {

const QString HiddenPhrase = QStringLiteral("Copper kettle is brave");

QStringList hostileStrings()
{
    QStringList s = {
        QString(),
        " ",
        "   ",
        "\t",
        "\n",
        "\r\n",
        "line one\nline two",
        "a\rb",
        "trailing newline\n",
        QString(10000, QChar('a')),
        QString(10000, QChar('%')),
        "http://long.test/?q=" + QString(10000 - 20, QChar('z')),
        QString::fromUtf8("🚀").repeated(5000), // 10,000 UTF-16 units
        "%00",
        "a%00b",
        "%",
        "%zz",
        "%%%",
        "%2F..%2F..%2Fetc%2Fpasswd",
        "%0d%0aSet-Cookie: x=1",
        QString::fromUtf8("\u202Egnp.exe"),
        QString::fromUtf8("\u200Fright-to-left mark\u200F"),
        QString::fromUtf8("\u202Bembedding\u202C"),
        QString::fromUtf8("עברית and English"),
        QString::fromUtf8("مرحبا"),
        QString::fromUtf8("🚀"),
        QString::fromUtf8("👨‍👩‍👧‍👦 family"),
        QString::fromUtf8("🏳️‍🌈"),
        QString::fromUtf8("e\u0301\u0301\u0301 combining"),
        QString::fromUtf8("zero\u200Bwidth\u200Djoiner"),
        QString::fromUtf8("\uFEFFbyte order mark"),
        QString::fromUtf8("\uFFFD replacement"),
        "\"",
        "'",
        "\"double\" and 'single'",
        "`backtick`",
        "\\",
        "C:\\Windows\\System32\\",
        "\\\\server\\share",
        "javascript:alert(1)",
        "javascript:alert(document.cookie)",
        "JAVASCRIPT:void(0)",
        " javascript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "file:///etc/passwd",
        "file:///",
        "file://C:/Windows/win.ini",
        "file:",
        "/etc/shadow",
        "../../x",
        "a/b",
        "..",
        ".",
        "con",
        "NUL",
        "name.url",
        "<script>alert(1)</script>",
        "&amp; &lt; &#0;",
        "C++ & C#",
        "50% off",
        "a=b",
        "a=b&c=d#e",
        "[Home]",
        "[InternetShortcut]\nURL=http://evil.test/",
        ";comment",
        "#hash",
        "@Variant(\\0\\0\\0\\x7f)",
        "@ByteArray(abc)",
        "key=value\n[General]\nx=y",
        "http://user:pass@host.test:8080/p?q=1#f",
        "http://[::1]/",
        "http://xn--nxasmq6b.test/",
        "mailto:someone@example.test",
        "about:blank",
        "chrome://settings",
        "view-source:http://a.test/",
        "ftp://ftp.test/",
        "?",
        "#",
        "&",
        "+",
        "=",
        "/",
        "//",
        "http://",
        "http:///",
        HiddenPhrase,
        HiddenPhrase + " ",
        "copper kettle is brave",
        "Enter your search keyword here",
        QString("\x01\x02\x03\x1f\x7f"),
        QString::fromLatin1("\xa0non-breaking\xa0"),
        QString::fromLatin1("caf\xe9"),
        QString::fromUtf8("naïve café — 日本語"),
        QString::fromUtf8("\U0001D11E musical"),
        QString(300, QChar('n')),
        QString(255, QChar('m')) + ".url",
    };
    // NUL-free binary noise, as Latin-1 and as (mostly invalid) UTF-8, fixed seed.
    QRandomGenerator random(20261206);
    while (s.size() < 200) {
        QByteArray bytes(int(random.bounded(1, 300)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(1, 256));
        s << ((s.size() % 2) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes));
    }
    return s.mid(0, 200);
}

QString shortForm(const QString &s)
{
    QString out = s.left(40);
    out.replace('\n', "\\n").replace('\r', "\\r");
    return QStringLiteral("\"%1\"%2 (%3 chars)").arg(out, s.size() > 40 ? "..." : "").arg(s.size());
}

// Every file below root, as paths relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// An address compared the way a browser sees it: a control character may be
// written as its percent escape, since a shortcut file holds one line per key.
// (Only well-formed escapes count: QUrl's decoder reads "%" and any two
// characters after it as an escape.)
QByteArray decoded(const QByteArray &text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(uchar(text[i + 1]))
            && isxdigit(uchar(text[i + 2]))) {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

QByteArray decoded(const QString &address)
{
    return decoded(address.toUtf8());
}

// The address in an Internet Shortcut file; "<malformed>" unless the file is
// exactly the section line and one URL line (no line smuggled in by a name or
// an address).
QByteArray shortcutAddress(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    lines.removeAll(QByteArray());
    if (lines.size() != 2 || lines[0] != "[InternetShortcut]" || !lines[1].startsWith("URL="))
        return "<malformed>";
    return decoded(lines[1].mid(4));
}

// Whether a command does anything at all in this build: the branches that
// bring the commands are merged separately, and until then there is nothing
// to test.
bool commandIsWired(const std::function<bool(TestBrowser &)> &probe)
{
    TestBrowser t;
    t.window->load();
    return probe(t);
}

} // namespace

class tst_HostileInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void searchBoxQueriesAreWellFormed();
    void addressBarStoresExactly();
    void favoriteEditStoresExactly();
    void homePageStoresExactly();
    void favoritesNamesStayInTheirFolder();

private:
    QTemporaryDir m_root;
    QString m_dataHome;
    QStringList m_strings;
};

void tst_HostileInput::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Deep enough that a name climbing out with ../ still lands below the root.
    m_dataHome = m_root.filePath("a/b/c/data");
    QVERIFY(QDir().mkpath(m_dataHome));
    qputenv("XDG_DATA_HOME", m_dataHome.toLocal8Bit());
    m_strings = hostileStrings();
    QCOMPARE(m_strings.size(), 200);
}

void tst_HostileInput::init()
{
    // Font fallback for scripts the machine has no shaping for is not ours.
    QTest::failOnWarning(QRegularExpression("^(?![\\s\\S]*OpenType support missing for)"));
}

void tst_HostileInput::searchBoxQueriesAreWellFormed()
{
    if (!commandIsWired([](TestBrowser &t) {
        t.window->Command1->click();
        return !t.view->navigations.isEmpty();
    }))
        QSKIP("the Search command is not in this build");
    TestBrowser t;
    t.window->load();
    frmBrowser &w = *t.window;
    const QStringList engines = {"google", "altavista", "cbsnews", "seekways", "nbcnews",
                                 "webcrawler", "", "excite"};
    int queries = 0;
    for (int i = 0; i < m_strings.size(); ++i) {
        const QString &text = m_strings[i];
        t.seed("Home", "Engine", engines[i % engines.size()]);
        w.Text1->setText(text);
        QCOMPARE(w.Text1->text(), text);
        t.view->navigations.clear();
        w.Command1->click();
        // The engine tabs build queries from the same text.
        w.TabStrip1->select(1 + i % 9);
        for (const QString &query : std::as_const(t.view->navigations)) {
            QVERIFY2(QUrl(query, QUrl::StrictMode).isValid(),
                     qPrintable("ill-formed query " + shortForm(query) + " for " + shortForm(text)));
            ++queries;
        }
        // Google's query carries the keywords whole: decoding gives the text back.
        if (engines[i % engines.size()] == "google") {
            QVERIFY2(!t.view->navigations.isEmpty(), qPrintable("no search for " + shortForm(text)));
            const QString query = t.view->navigations.first();
            const int at = query.indexOf("/search?q=");
            QVERIFY(at > 0);
            QCOMPARE(QUrl::fromPercentEncoding(query.mid(at + 10).toUtf8()), text);
        }
        QCOMPARE(w.Text1->text(), text);
    }
    // Two per string at least: the Search command and the tab.
    QVERIFY(queries >= 2 * m_strings.size());
    QVERIFY(t.dialogs.messages.isEmpty());
}

void tst_HostileInput::addressBarStoresExactly()
{
    if (!commandIsWired([](TestBrowser &t) {
        t.window->Combo1->setEditText("probe");
        t.window->Command2->click();
        return !t.view->navigations.isEmpty();
    }))
        QSKIP("the Surf command is not in this build");
    TestBrowser t;
    t.window->load();
    frmBrowser &w = *t.window;
    int surfs = 0;
    QString lastStored = t.stored("MRURL", "0");
    for (const QString &text : std::as_const(m_strings)) {
        w.Combo1->setEditText(text);
        QCOMPARE(w.Combo1->currentText(), text);
        t.view->navigations.clear();
        w.Command2->click();
        if (text == HiddenPhrase) {
            QVERIFY(t.view->navigations.isEmpty());
            QCOMPARE(t.stored("MRURL", "0"), lastStored);
            continue;
        }
        ++surfs;
        // Handed to the page view unchanged, listed and stored byte for byte.
        QCOMPARE(t.view->navigations, QStringList{text});
        QCOMPARE(w.Combo1->itemText(w.Combo1->count() - 1), text);
        QCOMPARE(t.stored("MRURL", "0"), text);
        QCOMPARE(t.stored("cbocount", "count"), QString("0"));
        lastStored = text;
    }
    QCOMPARE(w.Combo1->count(), 1 + surfs);
    // A fresh start offers the last one again.
    SettingsStore reopened(t.dir.path());
    QCOMPARE(reopened.read("Skimlark", "MRURL", "0", "<missing>"), lastStored);
}

void tst_HostileInput::favoriteEditStoresExactly()
{
    if (!commandIsWired([](TestBrowser &t) {
        t.window->menuItem("mnu1")->trigger();
        return !t.dialogs.inputs.isEmpty();
    }))
        QSKIP("the edit favorite command is not in this build");
    TestBrowser t;
    t.window->load();
    frmBrowser &w = *t.window;
    QStringList expected(11, QStringLiteral("<missing>"));
    for (int i = 0; i < m_strings.size(); ++i) {
        const QString &text = m_strings[i];
        const int n = 1 + i % 10;
        t.dialogs.inputAnswers = {text};
        w.menuItem(QStringLiteral("mnu%1").arg(n))->trigger();
        QVERIFY2(t.dialogs.inputAnswers.isEmpty(), "the edit command asked for no input");
        if (!text.isEmpty())
            expected[n] = text;
        QCOMPARE(t.stored("Home", QStringLiteral("Address%1").arg(n)), expected[n]);
        if (!text.isEmpty())
            QCOMPARE(w.favoriteButton(n)->toolTip(), text);
    }
    // The next edit offers each stored address as it was typed.
    for (int n = 1; n <= 10; ++n) {
        t.dialogs.inputs.clear();
        w.menuItem(QStringLiteral("mnu%1").arg(n))->trigger();
        QCOMPARE(t.dialogs.inputs.size(), 1);
        QCOMPARE(t.dialogs.inputs.first().initialText, expected[n]);
    }
    QVERIFY(t.view->navigations.isEmpty());
}

void tst_HostileInput::homePageStoresExactly()
{
    if (!commandIsWired([](TestBrowser &t) {
        t.window->menuItem("mnusetmypage")->trigger();
        return !t.dialogs.inputs.isEmpty();
    }))
        QSKIP("the home page command is not in this build");
    TestBrowser t;
    t.window->load();
    frmBrowser &w = *t.window;
    QString expected = t.stored("Home", "Address");
    for (const QString &text : std::as_const(m_strings)) {
        t.dialogs.inputAnswers = {text};
        w.menuItem("mnusetmypage")->trigger();
        QVERIFY2(t.dialogs.inputAnswers.isEmpty(), "the home page command asked for no input");
        if (!text.isEmpty()) {
            expected = text;
            QCOMPARE(w.TabStrip1->tag(0), text);
            QCOMPARE(w.TabStrip1->tabToolTip(0), text);
        }
        QCOMPARE(t.stored("Home", "Address"), expected);
    }
    // The Home Page tab opens it exactly.
    t.view->navigations.clear();
    w.TabStrip1->select(0);
    QCOMPARE(t.view->navigations, QStringList{expected});
}

void tst_HostileInput::favoritesNamesStayInTheirFolder()
{
    if (!commandIsWired([](TestBrowser &t) {
        t.window->menuItem("mnuaddtoiefavorites")->trigger();
        return !t.dialogs.favoriteRequests.isEmpty();
    }))
        QSKIP("Add to IE Favorites is not in this build");
    const QString folder = m_dataHome + "/Velmora/Skimlark/Favorites";
    TestBrowser t;
    t.window->load();
    frmBrowser &w = *t.window;
    QHash<QString, QByteArray> addressOfFile; // what each shortcut file must keep holding
    int offered = 0;
    for (int i = 0; i < m_strings.size(); ++i) {
        const QString &name = m_strings[i];
        // Hostile addresses and titles too: the next strings along.
        const QString address = m_strings[(i + 7) % m_strings.size()];
        t.view->title = m_strings[(i + 13) % m_strings.size()];
        w.Combo1->setEditText(address);
        const QStringList before = filesBelow(m_root.path());
        t.dialogs.favoriteAnswers = {name};
        t.dialogs.favoriteRequests.clear();
        w.menuItem("mnuaddtoiefavorites")->trigger();
        offered += t.dialogs.favoriteRequests.size();
        if (!t.dialogs.favoriteRequests.isEmpty())
            QCOMPARE(t.dialogs.favoriteRequests.first().second, address);

        const QStringList after = filesBelow(m_root.path());
        QStringList added;
        for (const QString &file : after) {
            if (!before.contains(file))
                added << file;
        }
        QVERIFY2(added.size() <= 1, qPrintable("several files for " + shortForm(name)));
        for (const QString &file : std::as_const(added)) {
            const QFileInfo info(m_root.filePath(file));
            QVERIFY2(info.absolutePath() == QFileInfo(folder).absoluteFilePath(),
                     qPrintable("wrote " + file + " for the name " + shortForm(name)));
            QCOMPARE(shortcutAddress(info.absoluteFilePath()), decoded(address));
            addressOfFile.insert(info.absoluteFilePath(), decoded(address));
        }
        // No earlier favorite was overwritten or lost.
        for (auto it = addressOfFile.cbegin(); it != addressOfFile.cend(); ++it) {
            QVERIFY2(shortcutAddress(it.key()) == it.value(),
                     qPrintable("lost " + it.key() + " while adding " + shortForm(name)));
        }
    }
    QCOMPARE(offered, m_strings.size());
    QVERIFY2(!addressOfFile.isEmpty(), "no favorite was ever written");
    // The settings store is untouched by favorites.
    QCOMPARE(t.stored("Home", "Address"), QString("<missing>"));
}

SKIMLARK_TEST_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
