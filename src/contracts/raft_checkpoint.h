#pragma once
// RaftCheckpoint: what the level snapshot needs of a raft beyond its place (a 3D node): stopping the
// drift it had, once it is put back. Found with dynamic_cast.
namespace woolbane {

class RaftCheckpoint {
public:
    virtual ~RaftCheckpoint() = default;
    virtual void reset_motion() = 0;
};

}  // namespace woolbane
