#pragma once
// Everything in engine/media in one include.
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Rect.h"
#include "engine/media/Screen.h"
#include "engine/media/Texture2D.h"
