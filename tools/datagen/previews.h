// Pictures of the windows as the editor will draw them, made from the archive's own entries: every
// layout (its labels filled with sample text) and a mock-up of the editing screen with its rulers,
// radar and terrain panel. Written beside the contact sheets.
#pragma once

#include <string>
#include <vector>

#include "archive_view.h"
#include "fonts.h"
#include "layout_compiler.h"
#include "sheets.h"

namespace datagen {

void WritePreviews(const std::string& dir, const ArchiveView& archive,
                   const std::vector<CompiledLayout>& layouts, const std::vector<SheetSet>& sets,
                   const BitmapFont& small,
                   const BitmapFont& big);

}  // namespace datagen
