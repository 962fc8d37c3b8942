#pragma once
#include "render/Image.h"
engine::Image buildMainAtlas();
