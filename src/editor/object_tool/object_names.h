// The names the editor shows for catalogue objects (the status line as the pointer rests on one in
// the picker or the palette): Russian, code page 1251, one per family of records (all mountains of
// a terrain are "Горы", every town of a colour "Город (синий)"), the monster and artifact names the
// cell dialogs use, the mined resource for a mine.
#pragma once

#include <string>

#include "model/catalogue/object_record.h"

namespace overlay {

// Never empty: a record of no known family is named by its catalogue name.
std::string ObjectName(const ObjectRecord& record);

}  // namespace overlay
