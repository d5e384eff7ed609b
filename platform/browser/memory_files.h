#pragma once
// The page's files: what the user chose or dropped into the page (or a script
// put there), kept in the module's memory for as long as the page is open. The
// page's folder is the current one: a path is relative to it ("./" may start
// it), with "/" between folders; a folder is there while a file is in it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace nk::web {

class MemoryFiles {
  public:
    // A file at this path with these bytes, in place of one there; false for a
    // path that cannot name a file of the page's folder (empty, absolute, "..",
    // or a folder already).
    bool put(const Text& path, std::string bytes);
    bool remove(const Text& path);
    // Every file's path, sorted.
    std::vector<Text> names() const;

    // What FILE, RUN, DIR, FILELEN and FILEEXIST see.
    bool exists(const Text& path) const;  // a file or a folder
    bool isFolder(const Text& path) const;
    // The bytes of the file a path names; none for a folder or no file.
    const std::string* bytes(const Text& path) const;
    // The names of the files in the pattern's folder that match its last part
    // ("*" and "?" the only wildcards; hidden names left out), sorted.
    std::vector<Text> matching(const Text& pattern) const;

  private:
    std::map<Text, std::string> files_;  // by path, "a/b.txt"
};

// A path as the store keeps it: "." and empty segments dropped, "" for the
// page's folder itself; nothing for an empty path or one outside the folder.
std::optional<Text> storePath(TextView path);

// "*" any run of characters, "?" one character, everything else itself.
bool wildcardMatch(TextView pattern, TextView name);

}  // namespace nk::web
