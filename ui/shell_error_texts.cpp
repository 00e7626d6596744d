/*
 * Turns the number ShellExecute returns on failure into a Russian sentence for the user; related
 * codes share a sentence, and a code without a case is shown as a number.
 */
#include "ui/shell_error_texts.h"

#include <shellapi.h>

std::string ShellErrorText(INT_PTR result) {
    switch (result) {
    case 0:
    case SE_ERR_OOM:
        return "Не хватает памяти или ресурсов системы.";
    case SE_ERR_FNF:
        return "Файл не найден.";
    case SE_ERR_PNF:
        return "Путь не найден.";
    case SE_ERR_ACCESSDENIED:
        return "Доступ запрещён.";
    // ShellExecute reports a damaged executable with this plain Win32 error code, which has no
    // SE_ERR_ name.
    case ERROR_BAD_FORMAT:
        return "Программа для этого адреса повреждена.";
    case SE_ERR_SHARE:
        return "Файл занят другой программой.";
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return "Нет программы, которая открывает такие адреса.";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return "Программа для этого адреса не ответила.";
    case SE_ERR_DLLNOTFOUND:
        return "Не найдена нужная библиотека.";
    default:
        return "Неизвестная ошибка (код " + std::to_string(result) + ").";
    }
}
