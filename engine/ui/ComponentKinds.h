#pragma once
// Fast type tests for the UI walkers. The walkers look at every component of
// every UI object each frame, where dynamic_cast and type_info comparison by
// name dominate, so exact types are matched by type_info address first (one
// per type in a program linked the usual way) and dynamic_cast is left for
// types the toolkit does not know.
#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::detail {

template <class T>
inline bool IsExactly(const std::type_info& t) {
  return &t == &typeid(T);
}

// A toolkit type known not to be a Graphic, Selectable or LayoutGroup.
inline bool IsPlainToolkitPart(const std::type_info& t) {
  return IsExactly<RectTransform>(t) || IsExactly<Canvas>(t) || IsExactly<CanvasGroup>(t) ||
         IsExactly<RectMask2D>(t) || IsExactly<ContentSizeFitter>(t) || IsExactly<ToggleGroup>(t);
}

inline Graphic* AsGraphic(Component* c) {
  const std::type_info& t = typeid(*c);
  if (IsExactly<Image>(t) || IsExactly<Text>(t) || IsExactly<RawImage>(t)) return static_cast<Graphic*>(c);
  if (IsPlainToolkitPart(t) || IsExactly<Button>(t) || IsExactly<InputField>(t) || IsExactly<Toggle>(t) ||
      IsExactly<Slider>(t) || IsExactly<Dropdown>(t) || IsExactly<ScrollRect>(t) || IsExactly<PagedScrollRect>(t) ||
      IsExactly<VerticalLayoutGroup>(t) || IsExactly<HorizontalLayoutGroup>(t))
    return nullptr;
  return dynamic_cast<Graphic*>(c);
}

inline Selectable* AsSelectable(Component* c) {
  const std::type_info& t = typeid(*c);
  if (IsExactly<Button>(t)) return static_cast<Button*>(c);
  if (IsExactly<InputField>(t)) return static_cast<InputField*>(c);
  if (IsExactly<Toggle>(t)) return static_cast<Toggle*>(c);
  if (IsExactly<Slider>(t)) return static_cast<Slider*>(c);
  if (IsExactly<Dropdown>(t)) return static_cast<Dropdown*>(c);
  if (IsPlainToolkitPart(t) || IsExactly<Image>(t) || IsExactly<Text>(t) || IsExactly<RawImage>(t) ||
      IsExactly<ScrollRect>(t) || IsExactly<PagedScrollRect>(t) || IsExactly<VerticalLayoutGroup>(t) ||
      IsExactly<HorizontalLayoutGroup>(t))
    return nullptr;
  return dynamic_cast<Selectable*>(c);
}

inline LayoutGroup* AsLayoutGroup(Component* c) {
  const std::type_info& t = typeid(*c);
  if (IsExactly<VerticalLayoutGroup>(t) || IsExactly<HorizontalLayoutGroup>(t)) return static_cast<LayoutGroup*>(c);
  if (IsPlainToolkitPart(t) || IsExactly<Image>(t) || IsExactly<Text>(t) || IsExactly<RawImage>(t) ||
      IsExactly<Button>(t) || IsExactly<InputField>(t) || IsExactly<Toggle>(t) || IsExactly<Slider>(t) ||
      IsExactly<Dropdown>(t) || IsExactly<ScrollRect>(t) || IsExactly<PagedScrollRect>(t))
    return nullptr;
  return dynamic_cast<LayoutGroup*>(c);
}

}  // namespace engine::detail
