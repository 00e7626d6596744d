/*
 * Cuts the bytes into lines, reads the entries and the Root and SubDir values from them in one
 * pass, and settles last what kind of file it is. Field picks the columns for each step. For a
 * file with the format mark, MarkedKind or a cut last line overrides the kind found on the way.
 */
#include "reference_reader.h"

namespace {

// Column 3 is the rest of the line, tabs included: in "File\ta\tb\tc\td" it is "c\td". A column
// the line lacks is empty.
std::string Field(const std::string& line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    if (index == 3) return line.substr(start);
    std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
}

struct Line {
    std::string text;
    std::size_t offset;
    bool ended;
};

// Every line of the file, the first one too.
std::vector<Line> AllLines(const std::string& bytes) {
    // "a\nb" gives "a" at offset 0, ended, and "b" at offset 2, not ended. A line feed at the very
    // end adds no empty line.
    std::vector<Line> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t lf = bytes.find('\n', start);
        const bool ended = lf != std::string::npos;
        if (!ended) lf = bytes.size();
        lines.push_back({bytes.substr(start, lf - start), start, ended});
        start = lf + 1;
    }
    return lines;
}

// A file whose ninth line is "Info\tFormat\t2\t" says it is whole only when
// its one and last "End" line after that counts the "Dir" and "File" lines,
// and the other entry lines ("Dir8" and "File8"), before it and names its
// own offset.
ReferenceModel::Kind MarkedKind(const std::vector<Line>& lines) {
    // Needs at least one line; a marked file has nine or more.
    const Line& last = lines.back();
    std::size_t dirs = 0, files = 0, others = 0, ends = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string kind = Field(lines[i].text, 0);
        dirs += kind == "Dir";
        files += kind == "File";
        others += kind == "Dir8" || kind == "File8";
        // Index 8 is the mark itself, so an "End" line above it does not count.
        ends += i > 8 && kind == "Info" && Field(lines[i].text, 1) == "End";
    }
    // Two "Dir", five "File" and no other entry lines call for "2 5 0".
    const bool whole = last.ended && ends == 1 && Field(last.text, 0) == "Info" && Field(last.text, 1) == "End" &&
                       Field(last.text, 2) == std::to_string(dirs) + " " + std::to_string(files) + " " + std::to_string(others) &&
                       Field(last.text, 3) == std::to_string(last.offset);
    return whole ? ReferenceModel::Kind::Complete : ReferenceModel::Kind::Incomplete;
}

}  // namespace

ReferenceModel ReadReference(const std::string& bytes) {
    ReferenceModel out;
    std::vector<Line> lines = AllLines(bytes);
    if (lines.empty() || !lines[0].ended) return out;
    const bool marked = lines.size() >= 9 && lines[8].ended && lines[8].text == "Info\tFormat\t2\t";
    // Its cut last line is no entry.
    if (marked && !lines.back().ended) lines.pop_back();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i].text;
        std::string kind = Field(line, 0);
        if (kind == "File" || kind == "Dir" || kind == "File8" || kind == "Dir8") {
            // "File8" becomes "F8" and "Dir" becomes "D".
            const std::string tag = kind.substr(0, 1) + (kind.back() == '8' ? "8" : "");
            out.entries.push_back(tag + "|" + Field(line, 1) + "|" + Field(line, 2) + "|" + Field(line, 3));
        } else if (kind == "Info") {
            out.kind = ReferenceModel::Kind::Backup;
            if (Field(line, 1) == "Root") {
                out.hasRoot = true;
                out.root = Field(line, 2);
            } else if (Field(line, 1) == "Root8") {
                out.hasRoot8 = true;
                out.root8 = Field(line, 2);
            } else if (Field(line, 1) == "SubDir") {
                out.subdirsLine = true;
                out.subdirs = Field(line, 2) == "1";
            }
        }
    }
    // Fewer lines than the bytes hold means that the cut one was dropped, which settles it as
    // Incomplete.
    if (marked) out.kind = lines.size() == AllLines(bytes).size() ? MarkedKind(lines) : ReferenceModel::Kind::Incomplete;
    return out;
}
