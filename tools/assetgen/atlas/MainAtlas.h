/*
 * Declares the call that paints the main atlas and returns it.
 */
#pragma once
#include "engine/render/Image.h"
engine::Image buildMainAtlas();
