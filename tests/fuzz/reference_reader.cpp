#include "reference_reader.h"

namespace {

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

}  // namespace

ReferenceModel ReadReference(const std::string& bytes) {
    ReferenceModel out;
    std::size_t first = bytes.find('\n');
    if (first == std::string::npos) return out;
    for (std::size_t start = first + 1; start < bytes.size();) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        std::string line = bytes.substr(start, lf - start);
        start = lf + 1;
        std::string kind = Field(line, 0);
        if (kind == "File" || kind == "Dir" || kind == "File8" || kind == "Dir8") {
            const std::string tag = kind.substr(0, 1) + (kind.back() == '8' ? "8" : "");
            out.entries.push_back(tag + "|" + Field(line, 1) + "|" + Field(line, 2) + "|" + Field(line, 3));
        } else if (kind == "Info" && Field(line, 1) == "Root") {
            out.hasRoot = true;
            out.root = Field(line, 2);
        } else if (kind == "Info" && Field(line, 1) == "Root8") {
            out.hasRoot8 = true;
            out.root8 = Field(line, 2);
        } else if (kind == "Info" && Field(line, 1) == "SubDir") {
            out.subdirsLine = true;
            out.subdirs = Field(line, 2) == "1";
        }
    }
    return out;
}
