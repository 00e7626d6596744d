/*
 * Turns the words of the command line into an Arguments value. The first word picks the command,
 * which decides how many paths are needed and which switches are allowed; the paths are given
 * their meaning once the words are used up. The first word that doesn't fit ends the parse with a
 * message quoting it.
 */
#include "console/arguments.h"

#include <cwctype>

namespace {

// Only the typed word is lowered, so `expected` must be in lower case. "/INTO" matches "/into",
// while "/in" fails because `expected` has letters left.
bool SameWord(const std::wstring& word, const wchar_t* expected) {
    std::size_t i = 0;
    for (; i < word.size() && expected[i]; ++i)
        if (std::towlower(word[i]) != expected[i]) return false;
    return i == word.size() && !expected[i];
}

// An empty word counts as a path, and a path that begins with a slash counts as a switch.
bool IsSwitch(const std::wstring& word) { return !word.empty() && word[0] == L'/'; }

bool Refuse(ConsoleText& problem, const char* words, const std::wstring& word) {
    problem.Words(words).Words(": '").Name(word).Words("'");
    return false;
}

// How many paths each command takes before its switches may follow.
std::size_t PathCount(Command command) { return command == Command::Save ? 2 : 1; }

}  // namespace

bool ParseArguments(const std::vector<std::wstring>& words, Arguments& arguments, ConsoleText& problem) {
    // Clears what an earlier call left. After a refusal the fields may be partly filled.
    arguments = Arguments{};
    if (words.empty()) {
        problem.Words("Не задана команда");
        return false;
    }
    const std::wstring& command = words[0];
    // The command stays at its default, Help.
    if (SameWord(command, L"/?")) {
        if (words.size() > 1) return Refuse(problem, "Лишний аргумент", words[1]);
        return true;
    }
    if (SameWord(command, L"save")) arguments.command = Command::Save;
    else if (SameWord(command, L"check")) arguments.command = Command::Check;
    else if (SameWord(command, L"restore")) arguments.command = Command::Restore;
    else return Refuse(problem, "Неизвестная команда", command);

    std::vector<std::wstring> paths;
    bool intoGiven = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::wstring& word = words[i];
        // Switches may also stand before or between the paths: `save /nosub DIR FILE` is accepted.
        if (!IsSwitch(word)) {
            if (paths.size() == PathCount(arguments.command)) return Refuse(problem, "Лишний аргумент", word);
            paths.push_back(word);
        } else if (arguments.command == Command::Save && SameWord(word, L"/nosub")) {
            // Repeating this switch changes nothing and is accepted; a second /into is refused
            // below.
            arguments.includeSubdirs = false;
        } else if (arguments.command != Command::Save && SameWord(word, L"/into") && !intoGiven) {
            if (i + 1 == words.size() || IsSwitch(words[i + 1])) return Refuse(problem, "После ключа нужен каталог", word);
            // Steps over the value, so the loop doesn't take it for a path.
            arguments.directory = words[++i];
            intoGiven = true;
        } else {
            return Refuse(problem, "Неизвестный или повторный ключ", word);
        }
    }
    if (paths.size() < PathCount(arguments.command)) {
        problem.Words(arguments.command == Command::Save ? "Нужны каталог и файл восстановления"
                                                         : "Нужен файл восстановления");
        return false;
    }
    if (arguments.command == Command::Save) {
        arguments.directory = paths[0];
        arguments.backupFile = paths[1];
    } else {
        // `directory` is left as /into set it, or empty.
        arguments.backupFile = paths[0];
    }
    return true;
}
