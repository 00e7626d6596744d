#pragma once
// The texts the main window shows to the user, as the tests expect them:
// written out here once, apart from the program's own copies.

// The caption of every message box of the program's own.
inline constexpr char kBoxCaption[] = "Внимание";

inline constexpr char kConfirmSave[] = "Приступить к сохранению информациии о восстановлении?";
inline constexpr char kSaved[] = "Сохранение завершено";
inline constexpr char kNoDirectory[] = "Указанный каталог не найден";
inline constexpr char kLoaded[] = "Загрузка завершена";
inline constexpr char kConfirmRestore[] = "Приступить к восстановлению информациии?";
inline constexpr char kRestored[] = "Восстановление завершено";
inline constexpr char kSpoilWarning[] =
    "Данный режим позволяет выполнить процедуру обратную процедуре восстановления - порчу указанного "
    "каталога.\nБудьте внимательны.";
inline constexpr char kConfirmSpoil[] =
    "Приступить к порче информациии?\nУдостоверьтесь, что Вы создали файл для восстановления информации.";
inline constexpr char kSpoiled[] = "Порча завершена";
inline constexpr char kFailuresListed[] = "В списке указаны файлы (каталоги), восстановить которые не удалось";
inline constexpr char kAllRestored[] = "Все файлы и каталоги восстановлены";

#include <string>

inline std::string NotBackupWarning(const std::string& path) {
    return "Файл '" + path + "' не является файлом восстановления: в нём нет заголовка.";
}
inline std::string UnreadableWarning(const std::string& path) { return "Файл '" + path + "' не удалось прочитать."; }
inline std::string IncompleteWarning(const std::string& path, int dirs, int files) {
    return "Файл восстановления '" + path + "' неполон: он обрезан или повреждён. В нём " + std::to_string(dirs) +
           " каталогов и " + std::to_string(files) + " файлов; восстановить можно только их.";
}
