#include "Runtime/Utilities/UrlUtility.h"

#include <gtest/gtest.h>

TEST(UrlUtility, SplitsAnAbsoluteAddress)
{
    UrlParts parts;
    ASSERT_TRUE(SplitUrl("https://me:secret@example.com:8443/a/b.vexil3d?token=abc#top", parts));
    EXPECT_EQ("me", parts.user);
    EXPECT_EQ("secret", parts.password);
    EXPECT_EQ("example.com", parts.host);
    EXPECT_EQ("8443", parts.port);
    EXPECT_EQ("/a/b.vexil3d", parts.path);
    EXPECT_EQ("https://example.com:8443/a/b.vexil3d?token=abc#top", UrlWithoutCredentials(parts));
    EXPECT_FALSE(SplitUrl("no scheme", parts));
}

TEST(UrlUtility, LogFormKeepsSchemeHostAndPathOnly)
{
    struct Case
    {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://me:secret@example.com:8443/a/b.vexil3d?token=abc#top", "https://example.com:8443/a/b.vexil3d"},
        {"http://[::1]:80/x?q", "http://[::1]:80/x"},
        {"http://example.com?session=1", "http://example.com"},
        {"http://user@example.com#frag", "http://example.com"},
        {"mailto:someone@example.com?subject=x", "mailto:"},
        {"vexil:buy?item=7&user=42", "vexil:"},
        {"javascript:alert(document.cookie)", "javascript:"},
        {"not an address?secret", "not an address"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.logged, RedactUrlForLog(c.url)) << c.url;
}
