# The engine's sources that are plain standard C++: everything but
# file_system.cpp, its door to the OS, which each build brings itself (the
# Windows build its own, the host fuzzer an in-memory disk).
set(TOLVAAN_ENGINE_PORTABLE_SOURCES
    name_backup.cpp
    name_backup_save.cpp
    backup_writer.cpp
    path_rules.cpp
    disk_view.cpp
    model_facts.cpp
    location.cpp
    temporary_name.cpp
    renamer.cpp
    backup_line.cpp
    backup_marks.cpp
    backup_reader.cpp
    date_time_stamps.cpp
)
list(TRANSFORM TOLVAAN_ENGINE_PORTABLE_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
