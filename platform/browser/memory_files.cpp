/*
 * Keeps files in a sorted map under a normalised path and answers lookups, folder questions and
 * wildcard listings from it. Paths go through storePath first, so that "./a//b.txt" and "a/b.txt"
 * meet at one key. Folders are not stored: one exists while some key begins with its path and a
 * slash, and put sees to it that no path is both file and folder.
 */
#include "platform/browser/memory_files.h"

#include <algorithm>

namespace nk::web {

namespace {

// One character: a surrogate pair is one.
std::size_t charLength(TextView s) {
    // Half a pair standing alone counts as one, and s[1] is read only when it is there.
    return s.size() > 1 && s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF ? 2
                                                                                                : 1;
}

}  // namespace

std::optional<Text> storePath(TextView path) {
    // An empty path names nothing, as on a disk.
    if (path.empty() || path.starts_with(u'/')) return std::nullopt;
    Text out;
    while (!path.empty()) {
        const auto slash = path.find(u'/');
        const TextView part = path.substr(0, slash);
        path = slash == TextView::npos ? TextView() : path.substr(slash + 1);
        if (part.empty() || part == u".") continue;
        // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
        if (part == u"..") return std::nullopt;
        if (!out.empty()) out += u'/';
        out += part;
    }
    return out;
}

bool wildcardMatch(TextView pattern, TextView name) {
    // The last "*" seen and where the name stood then: a mismatch retries from
    // there one character further, so the match takes linear steps per star.
    std::size_t p = 0, n = 0, starP = TextView::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += charLength(name.substr(n));
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != TextView::npos) {
            // The star takes one character more and the rest of the pattern starts over. "*.txt"
            // on "a.b.txt" first tries the point after "a", fails at "b", and goes on until the
            // star holds "a.b".
            p = starP + 1;
            starN += charLength(name.substr(starN));
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The name is used up, so the pattern matches if nothing but stars was left of it.
    return p == pattern.size();
}

bool MemoryFiles::put(const Text& path, std::string bytes) {
    const std::optional<Text> p = storePath(path);
    if (!p || p->empty() || isFolder(*p)) return false;
    // A file cannot stand where a folder of it would have to be.
    for (auto slash = p->find(u'/'); slash != Text::npos; slash = p->find(u'/', slash + 1))
        if (files_.count(p->substr(0, slash))) return false;
    files_[*p] = std::move(bytes);
    return true;
}

bool MemoryFiles::remove(const Text& path) {
    const std::optional<Text> p = storePath(path);
    return p && files_.erase(*p) > 0;
}

std::vector<Text> MemoryFiles::names() const {
    std::vector<Text> out;
    for (const auto& [name, bytes] : files_) out.push_back(name);
    return out;
}

bool MemoryFiles::isFolder(const Text& path) const {
    const std::optional<Text> p = storePath(path);
    if (!p) return false;
    if (p->empty()) return true;
    const Text prefix = *p + u'/';
    // The first key not below the prefix is in the folder if any is. The slash in the prefix keeps
    // "ab.txt" from making "a" a folder.
    const auto at = files_.lower_bound(prefix);
    return at != files_.end() && at->first.starts_with(prefix);
}

bool MemoryFiles::exists(const Text& path) const { return bytes(path) || isFolder(path); }

// The pointer leads into the map and holds until that file is removed. An empty file gives a
// pointer to an empty string, not null, so exists still finds it.
const std::string* MemoryFiles::bytes(const Text& path) const {
    const std::optional<Text> p = storePath(path);
    if (!p) return nullptr;
    const auto at = files_.find(*p);
    return at == files_.end() ? nullptr : &at->second;
}

std::vector<Text> MemoryFiles::matching(const Text& pattern) const {
    const auto slash = pattern.rfind(u'/');
    const std::optional<Text> folder =
        storePath(slash == Text::npos ? TextView(u".") : TextView(pattern).substr(0, slash));
    std::vector<Text> out;
    if (!folder) return out;  // outside the page's folder
    const Text prefix = folder->empty() ? Text() : *folder + u'/';
    const TextView last =
        slash == Text::npos ? TextView(pattern) : TextView(pattern).substr(slash + 1);
    // Keys with the same prefix stand together, so the walk ends at the first without it.
    for (auto at = files_.lower_bound(prefix); at != files_.end() && at->first.starts_with(prefix);
         ++at) {
        const TextView name = TextView(at->first).substr(prefix.size());
        // A slash left in the name means the file lies in a folder further down.
        if (name.find(u'/') != TextView::npos || name.starts_with(u'.')) continue;
        if (wildcardMatch(last, name)) out.emplace_back(name);
    }
    return out;
}

}  // namespace nk::web
