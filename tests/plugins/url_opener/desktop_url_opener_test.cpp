/*
 * Tests how links are opened on the desktop and how a scheme handler is found from XDG data.
 * xdgHasSchemeHandler is given explicit config and applications folders and checks association
 * lists, the desktop cache and desktop files. The fixture-based tests instead point the four XDG
 * variables at empty temporary folders. The opener and systemHasSchemeHandler then see a user with
 * no applications except those a test writes.
 */
#include "plugins/url_opener/desktop_url_opener.h"
#include "plugins/url_opener/scheme_handlers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelvanor::urlopener;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    // Creates missing parent folders first, so a case can write into a folder that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// XDG folders of a user with no application at all, for the lifetime of the fixture.
class NoApplications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saves each variable's current value before pointing it at its own subfolder of the
        // temporary root.
        for (const char *name : kVariables) {
            m_saved.append(qgetenv(name));
            qputenv(name, m_root.filePath(QString::fromLatin1(name)).toUtf8());
        }
    }
    void TearDown() override
    {
        // Restores in the order the values were saved; the count matches kVariables.
        for (int i = 0; i < 4; ++i)
            qputenv(kVariables[i], m_saved[i]);
    }

    static constexpr const char *kVariables[4] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                                  "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    QTemporaryDir m_root;
    QList<QByteArray> m_saved;
};

} // namespace

TEST(SchemeHandlers, FindsAnApplicationWhereverTheAssociationsNameIt)
{
    struct Case
    {
        const char *name;
        const char *file; // under the config (c/) or applications (a/) folder
        QByteArray text;
        bool found;
    };
    // Each case writes at most one file; found says whether whatsapp must be reported as handled.
    const QList<Case> cases = {
        {"nothing", nullptr, {}, false},
        {"user default", "c/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/whatsapp=whatsapp.desktop;\n", true},
        {"added association", "a/mimeapps.list",
         "[Added Associations]\nx-scheme-handler/whatsapp=w.desktop\n", true},
        {"only removed", "c/mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/whatsapp=whatsapp.desktop;\n", false},
        {"empty default", "c/mimeapps.list", "[Default Applications]\nx-scheme-handler/whatsapp=\n",
         false},
        {"other scheme", "c/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/tg=telegram.desktop;\n", false},
        {"prefix of another scheme", "c/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/whatsappx=x.desktop;\n", false},
        {"desktop cache", "a/mimeinfo.cache",
         "[MIME Cache]\ntext/plain=vim.desktop;\nx-scheme-handler/whatsapp=wa.desktop;\n", true},
        {"desktop file", "a/wa.desktop",
         "[Desktop Entry]\nName=WA\nExec=wa %u\nMimeType=text/html;x-scheme-handler/whatsapp;\n",
         true},
        {"desktop file of another scheme", "a/tg.desktop",
         "[Desktop Entry]\nName=TG\nMimeType=x-scheme-handler/tg;\n", false},
    };
    // A fresh root per case keeps files of earlier cases from counting. Removed associations, an
    // empty value, another scheme, or a scheme with whatsapp as a prefix give no handler. A
    // default or added association, a cache entry, or a desktop file listing the scheme does.
    for (const Case &c : cases) {
        QTemporaryDir root;
        if (c.file)
            writeFile(root.filePath(QString::fromLatin1(c.file)), c.text);
        EXPECT_EQ(xdgHasSchemeHandler(QStringLiteral("whatsapp"), {root.filePath(QStringLiteral("c"))},
                                      {root.filePath(QStringLiteral("a"))}),
                  c.found)
            << c.name;
    }
    // An empty scheme with no folders gives no handler.
    EXPECT_FALSE(xdgHasSchemeHandler(QString(), {}, {}));
}

TEST_F(NoApplications, RefusesInvalidLinksMissingFilesAndSchemesNobodyHandles)
{
    DesktopUrlOpener opener;
    // Links that can't open: empty, without a scheme, invalid under strict parsing, a local file
    // that does not exist, and a scheme no application handles in the empty XDG folders.
    const QList<QPair<const char *, QUrl>> refused = {
        {"empty", QUrl()},
        {"no scheme", QUrl(QStringLiteral("send?phone=964"))},
        {"invalid", QUrl(QStringLiteral("http://exa mple.com"), QUrl::StrictMode)},
        {"missing file", QUrl::fromLocalFile(m_root.filePath(QStringLiteral("missing.pdf")))},
        {"unhandled scheme", QUrl(QStringLiteral("whatsapp://send?phone=964770&text=x"))},
    };
    for (const auto &[name, url] : refused)
        EXPECT_FALSE(QCoro::waitFor(opener.open(url))) << name;
    EXPECT_FALSE(systemHasSchemeHandler(QStringLiteral("whatsapp")));
}

TEST_F(NoApplications, ReadsThisUsersAssociations)
{
    // A default association in the user's config folder is enough for the system lookup.
    writeFile(m_root.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")),
              "[Default Applications]\nx-scheme-handler/whatsapp=whatsapp.desktop;\n");
    EXPECT_TRUE(systemHasSchemeHandler(QStringLiteral("whatsapp")));
    EXPECT_TRUE(systemHasSchemeHandler(QStringLiteral("WhatsApp"))) << "schemes ignore case";
    EXPECT_FALSE(systemHasSchemeHandler(QStringLiteral("tg")));
}
