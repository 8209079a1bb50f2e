#pragma once

// Splitting: the outgoing scene, drawn over the incoming one, is cut into kStrips strips that
// move apart and leave the window, revealing the incoming scene.
//   Columns: vertical strips; even strips (from the left) move down, odd strips up, by one window
//     height over the duration.
//   Rows: horizontal strips; even strips (from the bottom) move left, odd strips right, by one
//     window width.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class SplitTransition : public ProgressTransition {
public:
    enum class Cut { Columns, Rows };
    static constexpr int kStrips = 3;

    static SplitTransition* create(float duration, Scene* inScene, Cut cut);

    Cut getCut() const { return m_cut; }
    int getStripCount() const { return kStrips; }
    // The rectangle of strip i in the outgoing scene (window points, before moving).
    Rect getStripRect(int strip) const;
    // How far strip i has moved.
    Vec2 getStripOffset(int strip) const;

    bool isInSceneOnTop() const override { return false; }

private:
    Cut m_cut = Cut::Columns;
};

} // namespace vorlen::engine
