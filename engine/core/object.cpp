/*
 * Gives each object a unique id and a life record, and counts destructions.
 */
#include "engine/core/object.h"

namespace escape {
namespace {
uint64_t g_nextInstanceId = 1;
uint64_t g_destroyed = 0;
}

Object::Object() : life_(new detail::Life{this, 1}), id_(g_nextInstanceId++) {}

Object::~Object() {
    // Cleared before the release, since remaining Refs keep the record and must read null.
    life_->target = nullptr;
    detail::Release(life_);
    ++g_destroyed;
}

uint64_t Object::DestroyedCount() { return g_destroyed; }

}  // namespace escape
