/*
 * Strips rich-text marks only when supportRichText is on.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RichText.h"

namespace engine {

std::string Text::plainText() const { return supportRichText ? RichText::Strip(text) : text; }

}  // namespace engine
