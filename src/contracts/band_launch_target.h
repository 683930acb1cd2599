#pragma once
// BandLaunchTarget: what an elastic band asks of a creature it shoots (a sheep), beyond its place and
// its own physics step: a flight it was in (a seesaw's) stops and it stands posed for the air, and when
// the band's flight ends it stands still and, unless it died on the way, takes up its idles again. The
// sheep node derives from it; the band finds it with dynamic_cast on its launch candidates.
namespace woolbane {

class BandLaunchTarget {
public:
    virtual ~BandLaunchTarget() = default;
    virtual void begin_band_flight() = 0;
    virtual void end_band_flight() = 0;
};

}  // namespace woolbane
