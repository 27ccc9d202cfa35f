// The texts of the editing screen: questions, the saved message, and the help shown for its areas
// (right button) and buttons (WE_HELP). Code page 1251.
#pragma once

#include <cstdint>
#include <string>

namespace edit {

const char* QuitQuestion();
const char* NewMapQuestion();
// Asked before a changed map is left: Yes saves it, No goes on without, Cancel stays.
const char* UnsavedQuestion();
// printf format with one %s for the map's name.
const char* SavedFormat();
// The status line's note after a save: the file written, as a path below the working folder.
std::string SavedFileNote(const std::string& path);
// The status line's text while the file requester shows a chosen row: that row's file.
std::string ChosenFileNote(const std::string& path);
// The help text for a widget id, or null when the id has none.
const char* AreaHelp(int16_t id);
const char* ButtonHelp(int16_t id);

}  // namespace edit
