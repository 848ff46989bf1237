#pragma once
// The content check error lives beside the game model's other shared types.
#include "game/content_error.hpp"
