/*
 * Checks the document database's public basics: which path strings parse and how collection and
 * document paths relate, the shape and uniqueness of automatic ids, and the name each error code
 * carries. Malformed input is expected to throw `DbError` with `InvalidArgument`, never to be
 * accepted quietly.
 */
#include "plugins/document_db/error.h"
#include "plugins/document_db/path.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace zelvanor::docdb {
namespace {

TEST(PathTest, MalformedPathsAreInvalidArguments)
{
    // Empty text, leading or trailing slashes, empty segments, and "." or ".." segments must all
    // be refused.
    const QStringList bad = {"", "/", "a//b", "/a", "a/", "a/./b", "a/../b", ".", ".."};
    for (const QString &text : bad) {
        try {
            Path::parse(text);
            // `ADD_FAILURE` records an accepted path without leaving the loop, so every bad path
            // is still tried.
            ADD_FAILURE() << "accepted \"" << text.toStdString() << "\"";
        } catch (const DbError &error) {
            EXPECT_EQ(error.code(), ErrorCode::InvalidArgument) << text.toStdString();
        }
    }
    // Three segments make a collection; one more segment from `child` makes a document.
    const Path collection = Path::parse("stores/s1/products");
    EXPECT_TRUE(collection.isCollection());
    // `child` takes a single segment, so slashes, empty text and ".." are refused just as `parse`
    // refuses them.
    EXPECT_THROW(collection.child("a/b"), DbError);
    EXPECT_THROW(collection.child(""), DbError);
    EXPECT_THROW(collection.child(".."), DbError);
    // Spaces and non-Latin letters are allowed in a segment.
    const Path document = collection.child("p 1 ـ منتج");
    EXPECT_TRUE(document.isDocument());
    EXPECT_TRUE(document.isDirectChildOf(collection));
    // "stores" is an ancestor but not the parent, so this must be false.
    EXPECT_FALSE(document.isDirectChildOf(Path::parse("stores")));
    EXPECT_EQ(document.parent(), collection);
}

TEST(PathTest, AutomaticIdsAreTwentyAlphanumericsAndDistinct)
{
    // The pattern is anchored at both ends, so exactly twenty characters pass.
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{20}$"));
    QSet<QString> seen;
    for (int i = 0; i < 5000; ++i) {
        const QString id = autoId();
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // Since a set drops repeats, a size of 5000 means no id came twice.
    EXPECT_EQ(seen.size(), 5000);
}

TEST(ErrorTest, CodesCarryTheServiceNames)
{
    const QList<std::pair<ErrorCode, const char *>> cases = {
        {ErrorCode::NotFound, "not-found"},
        {ErrorCode::AlreadyExists, "already-exists"},
        {ErrorCode::InvalidArgument, "invalid-argument"},
        {ErrorCode::FailedPrecondition, "failed-precondition"},
        {ErrorCode::PermissionDenied, "permission-denied"},
        {ErrorCode::Unavailable, "unavailable"},
        {ErrorCode::Internal, "internal"},
    };
    for (const auto &[code, name] : cases) {
        EXPECT_EQ(errorCodeName(code), QString::fromLatin1(name));
        // For example, `NotFound` with message "x" must give "[not-found] x".
        EXPECT_STREQ(DbError(code, "x").what(), (std::string("[") + name + "] x").c_str());
    }
}

} // namespace
} // namespace zelvanor::docdb
