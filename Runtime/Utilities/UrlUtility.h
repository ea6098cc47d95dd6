#pragma once

// URL helpers: splitting an absolute URL, and the form of it that log lines print.

#include <string>

struct UrlParts
{
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;      // as written, brackets of an IPv6 literal included
    std::string port;      // digits, empty when none
    std::string path;      // from the first "/" after the authority, without query and fragment
    std::string query;     // without "?"
    std::string fragment;  // without "#"
    bool hasQuery = false;
    bool hasFragment = false;
};

// Splits an absolute URL "scheme://[user[:password]@]host[:port][/path][?query][#fragment]". False when there is
// no "scheme://".
bool SplitUrl(const std::string& url, UrlParts& parts);
// The URL without its user information (the query and fragment are kept).
std::string UrlWithoutCredentials(const UrlParts& parts);
// The one form in which log lines print an address: scheme, host, port and path; no user information, query string
// or fragment. An address without "//" keeps only its scheme; a text that is no address loses its "?" and "#" parts.
std::string RedactUrlForLog(const std::string& url);
// Percent-decoding of user and password text.
std::string PercentDecode(const std::string& text);
// The local path a "file://" address names when that file lies inside the folder (after resolving "." and symbolic
// links; no ".." segment, host other than "localhost", query, fragment, user or port); empty otherwise.
std::string FileUrlPathInside(const std::string& url, const std::string& folder);
