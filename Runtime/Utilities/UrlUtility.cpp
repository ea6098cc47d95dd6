#include "Runtime/Utilities/UrlUtility.h"

#include <cctype>
#include <filesystem>
#include <strings.h>

bool SplitUrl(const std::string& url, UrlParts& parts)
{
    parts = UrlParts();
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return false;
    parts.scheme = url.substr(0, schemeEnd);
    size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = url.size();
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);

    size_t at = authority.rfind('@');
    if (at != std::string::npos)
    {
        std::string userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        size_t colon = userInfo.find(':');
        parts.user = PercentDecode(userInfo.substr(0, colon));
        if (colon != std::string::npos)
            parts.password = PercentDecode(userInfo.substr(colon + 1));
    }
    size_t portColon = authority.rfind(':');
    size_t bracket = authority.rfind(']');
    if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket))
    {
        parts.port = authority.substr(portColon + 1);
        authority.resize(portColon);
    }
    parts.host = authority;

    std::string rest = url.substr(authorityEnd);
    size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        parts.hasFragment = true;
        parts.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        parts.hasQuery = true;
        parts.query = rest.substr(question + 1);
        rest.resize(question);
    }
    parts.path = rest;
    return true;
}

std::string UrlWithoutCredentials(const UrlParts& parts)
{
    std::string url = parts.scheme + "://" + parts.host;
    if (!parts.port.empty())
        url += ":" + parts.port;
    url += parts.path;
    if (parts.hasQuery)
        url += "?" + parts.query;
    if (parts.hasFragment)
        url += "#" + parts.fragment;
    return url;
}

std::string RedactUrlForLog(const std::string& url)
{
    UrlParts parts;
    if (!SplitUrl(url, parts))
    {
        // An address without an authority ("mailto:", "tel:", "javascript:", the game's own "vexil:") carries its
        // whole payload after the scheme: only the scheme is printed.
        size_t colon = url.find(':');
        bool scheme = colon != std::string::npos && colon > 0 && isalpha(static_cast<unsigned char>(url[0]));
        for (size_t i = 0; scheme && i < colon; ++i)
        {
            unsigned char c = static_cast<unsigned char>(url[i]);
            scheme = isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme)
            return url.substr(0, colon + 1);
        size_t cut = url.find_first_of("?#");
        return cut == std::string::npos ? url : url.substr(0, cut);
    }
    std::string text = parts.scheme + "://" + parts.host;
    if (!parts.port.empty())
        text += ":" + parts.port;
    return text + parts.path;
}

std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() &&
            isxdigit(static_cast<unsigned char>(text[i + 1])) && isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

std::string FileUrlPathInside(const std::string& url, const std::string& folder)
{
    namespace fs = std::filesystem;
    UrlParts parts;
    if (folder.empty() || url.find_first_of(" \t\r\n\\") != std::string::npos || !SplitUrl(url, parts) ||
        strcasecmp(parts.scheme.c_str(), "file") != 0 ||
        (!parts.host.empty() && strcasecmp(parts.host.c_str(), "localhost") != 0) || parts.hasQuery ||
        parts.hasFragment || !parts.user.empty() || !parts.password.empty() || !parts.port.empty())
        return std::string();
    std::string path = PercentDecode(parts.path);
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return std::string();
    for (const auto& segment : fs::path(path))
        if (segment == "..")
            return std::string();
    std::error_code ec;
    std::string root = fs::weakly_canonical(folder, ec).string();
    if (ec)
        return std::string();
    std::string target = fs::weakly_canonical(path, ec).string();
    if (ec)
        return std::string();
    if (!root.empty() && root.back() != '/')
        root += '/';
    if (target.size() <= root.size() || target.compare(0, root.size(), root) != 0)
        return std::string();
    return target;
}
