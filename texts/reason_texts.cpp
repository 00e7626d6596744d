/*
 * Puts the reason an entry failed into a few Russian words, and holds the phrase that joins such a
 * reason to a name. Reasons with a fixed text return from the switch and ignore the system's code.
 */
#include "texts/reason_texts.h"

std::string ReasonText(Reason reason, unsigned long systemCode) {
    switch (reason) {
    case Reason::None: return {};
    case Reason::NotFound: return "не найден";
    case Reason::OtherItem: return "другой элемент";
    case Reason::NameTaken: return "имя занято";
    case Reason::AccessDenied: return "нет доступа";
    case Reason::InUse: return "занят другой программой";
    case Reason::OutsideRoot: return "вне каталога";
    case Reason::UnsafeName: return "недопустимое имя";
    case Reason::Ambiguous: return "неоднозначное короткое имя";
    case Reason::Link: return "ссылка";
    case Reason::Unreachable: return "путь недоступен";
    case Reason::NameNotKept: return "имя не сохранилось";
    case Reason::OutsideCodePage: return "имя вне кодовой страницы";
    case Reason::ControlCharacter: return "управляющий символ";
    case Reason::NotWritten: return "не записано";
    case Reason::Unreadable: return "каталог не прочитан";
    case Reason::InUnsavedDirectory: return "в несохранённом каталоге";
    // Leaves the switch for the last line, which shows the code as a number: 32 gives "ошибка 32".
    case Reason::SystemError: break;
    }
    return "ошибка " + std::to_string(systemCode);
}

// Brings its own semicolon and closing space, so reason, phrase and name can be joined with
// nothing between them.
const char kLeftUnderName[] = "; оставлен под именем ";
