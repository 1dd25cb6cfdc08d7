/*
 * Checks how Configuration finds and reads the product file in a program folder, and which
 * addresses it accepts as its own. The fixture tests write files into a temporary folder, call
 * load() and look at the filled ProductInfo and at the messages caught by the ScriptedDesktop.
 * Success gives true and no message; failure gives false and a single message made of a fixed head
 * and the reason. The address table needs no folder and calls isOwnAddress directly.
 */
#include "app/Configuration.h"
#include "settings/ProductInfo.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ProductInfoTest : public ::testing::Test {
  protected:
    // Writing to a name again replaces the old text, which lets the table of bad files use q.cbin
    // for each case.
    void write(const QString& name, const QByteArray& text) {
        QFile file(m_program.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // QTemporaryDir gives its path without a slash at the end, so one is added for the loader.
    bool load() { return Configuration::loadProductInfo(m_product, m_program.path() + u'/'); }

    ProductInfo m_product;
    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
};

// The first line of every failure message expected here; the reason follows straight after the
// line break.
const QString kFailureHead =
    QStringLiteral("Can't read program configuration file. Please re-install this software.\r\n");

} // namespace

TEST_F(ProductInfoTest, NoFileGivesTheDefaultsAndNoMessage) {
    write(QStringLiteral(".cbin"), "[Basic]\nName=Hidden\n"); // nothing before the dot
    // The extension is matched by case, so this file is passed over as well and the defaults
    // stand.
    write(QStringLiteral("PRODUCT.CBIN"), "[Basic]\nName=Shouting\n");
    EXPECT_TRUE(load());
    EXPECT_TRUE(m_product.filePath.isEmpty());
    EXPECT_EQ(m_product.name, QStringLiteral("Quorvane"));
    EXPECT_EQ(m_product.version, QStringLiteral("1.3.1"));
    EXPECT_TRUE(m_product.destinationFiles.isEmpty());
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(ProductInfoTest, TakesTheFirstMatchingFileInTheListing) {
    write(QStringLiteral("b.cbin"), "[Basic]\nName=Second\n");
    // Written second but listed first, so the name decides and not the time of writing. The name
    // only has to contain ".cbin", not end with it.
    write(QStringLiteral("a.cbin.bak"), "[Basic]\nName=First\nVersion=2.0\n");
    EXPECT_TRUE(load());
    EXPECT_TRUE(m_product.filePath.endsWith(QStringLiteral("/a.cbin.bak")));
    EXPECT_EQ(m_product.name, QStringLiteral("First"));
    EXPECT_EQ(m_product.version, QStringLiteral("2.0"));
}

TEST_F(ProductInfoTest, AFifoOrAFolderWithTheNameIsPassedOverWithoutWaiting) {
    // Opening a FIFO for reading waits until someone writes to it, so a loader that tried a.cbin
    // would hang here. The FIFO and the folder sort before c.cbin, so they are met first.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(m_program.filePath(QStringLiteral("a.cbin"))).constData(), 0600),
        0);
    ASSERT_TRUE(QDir(m_program.path()).mkdir(QStringLiteral("b.cbin")));
    write(QStringLiteral("c.cbin"), "[Basic]\nName=Regular\n");
    EXPECT_TRUE(load());
    EXPECT_TRUE(m_product.filePath.endsWith(QStringLiteral("/c.cbin")));
    EXPECT_EQ(m_product.name, QStringLiteral("Regular"));
}

TEST_F(ProductInfoTest, DestinationsPairNamesWithFilesTrimmedAndInOrder) {
    // Blanks around the commas are dropped, but the one inside "Phone B" stays. The fourth file
    // has no name to go with it and is ignored without a failure.
    write(QStringLiteral("q.cbin"), "[Profile]\nName=Phone B, Tablet A,Audio\n"
                                    "File= b.xml ,a.xml , audio.xml,extra.xml\n");
    EXPECT_TRUE(load());
    const auto& map = m_product.destinationFiles;
    // The keys keep the order of the file; sorted, Audio would come first. ASSERT, because the
    // lines below dereference the values found under these names.
    ASSERT_EQ(map.keys(), (QStringList{QStringLiteral("Phone B"), QStringLiteral("Tablet A"),
                                       QStringLiteral("Audio")}));
    EXPECT_EQ(*map.value(QStringLiteral("Tablet A")), QStringLiteral("a.xml"));
    EXPECT_EQ(*map.value(QStringLiteral("Audio")), QStringLiteral("audio.xml"));
}

TEST_F(ProductInfoTest, BadFilesEndWithOneMessageNamingTheLastFailure) {
    // The look-alike host begins with quorvane.org but belongs to evil.net, so comparing only the
    // start of a host would let it through. The duplicate case has as many files as names, which
    // leaves the repeated A as its only fault.
    struct Case {
        const char* name;
        QByteArray text;
        const char* lastLine;
    } cases[] = {
        {"foreign home", "[Basic]\nHome=https://example.com/\n", "Corrupt config file."},
        {"plain http help", "[Basic]\nHelp=http://www.quorvane.org/help\n", "Corrupt config file."},
        {"look-alike host", "[Basic]\nProduct=https://quorvane.org.evil.net/\n",
         "Corrupt config file."},
        {"duplicate destination", "[Profile]\nName=A,B,A\nFile=a,b,c\n",
         "The destination \"A\" is listed twice."},
        {"missing file name", "[Profile]\nName=A,B\nFile=a\n",
         "No preset file is named for the destination \"B\"."},
    };
    for (const Case& c : cases) {
        // Product and messages are cleared for each case, so the count of one below belongs to
        // this case alone.
        m_product = ProductInfo();
        m_desktop.messages.clear();
        write(QStringLiteral("q.cbin"), c.text);
        EXPECT_FALSE(load()) << c.name;
        ASSERT_EQ(m_desktop.messages.size(), 1) << c.name;
        EXPECT_EQ(m_desktop.messages.at(0).text, kFailureHead + QString::fromUtf8(c.lastLine))
            << c.name;
    }
}

TEST(ProvenanceCheck, AcceptsOnlyOurHttpsHostsAndShippedHelpPages) {
    const struct {
        const char* address;
        // Lets a bare page name such as help.html pass. It does not open the way to other file
        // types, to a path through the parent folder or to an empty address.
        bool allowPage;
        bool own;
    } cases[] = {
        {"https://quorvane.org/", false, true},
        {"https://www.quorvane.org/help?x=1", false, true},
        {"https://docs.quorvane.org", false, true},
        {"http://www.quorvane.org/", false, false},
        {"https://quorvane.org@evil.com/", false, false},
        {"https://user@quorvane.org/", false, false},
        {"https://evilquorvane.org/", false, false},
        {"file:///etc/passwd", false, false},
        {"help.html", true, true},
        {"help.html", false, false},
        {"run.sh", true, false},
        {"../help.html", true, false},
        {"", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Configuration::isOwnAddress(QString::fromLatin1(c.address), c.allowPage), c.own)
            << c.address;
}
