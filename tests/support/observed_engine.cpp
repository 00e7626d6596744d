/*
 * Selects recorded callbacks by how their text begins, and empties the record when renames are
 * taken, so that each pass is seen alone.
 */
#include "observed_engine.h"

namespace support {

std::vector<std::string> RecordingOwner::Texts() const {
    std::vector<std::string> texts;
    for (const Event& e : events) texts.push_back(e.text);
    return texts;
}

std::vector<std::string> RecordingOwner::TextsStartingWith(const std::string& prefix) const {
    std::vector<std::string> texts;
    for (const Event& e : events)
        if (e.text.compare(0, prefix.size(), prefix) == 0) texts.push_back(e.text);
    return texts;
}

Renames RecordingOwner::TakeRenames() {
    // Copied before the clearing below. Without an engine the outcomes stay empty while the texts
    // do not.
    Renames renames{TextsStartingWith("rename "), outcomes};
    events.clear();
    outcomes.clear();
    return renames;
}

}  // namespace support
