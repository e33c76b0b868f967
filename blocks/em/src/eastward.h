// A block of the library's second sign convention: a site's longitude and time zone
// counted positive east of Greenwich. It is the wrapped block under a name of its own; the
// wrapped block reads its site through site.h, which tells from the row it was placed
// under that the site counts east, and so reads, checks and quotes the parameters as they
// are given: at initialisation and after every change the editor makes during the run.
#ifndef VIREO_EM_EASTWARD_H
#define VIREO_EM_EASTWARD_H

#include "BlockView.h"

namespace vireo::em {

inline constexpr int kNoTimeZone = -1;

template <class Block, int Longitude, int TimeZone = kNoTimeZone>
struct eastward {
    using Wrapped = Block;
    using View = typename Block::View;
    // The slots the wrapper's page names are those the wrapped block reads its site from.
    static constexpr bool slotsAgree() {
        using P = typename View::Params;
        if constexpr (requires { P::timeZone; }) return Longitude == P::longitude && TimeZone == P::timeZone;
        else return Longitude == P::longitude && TimeZone == kNoTimeZone;
    }
    static_assert(slotsAgree(), "the site's slots must be those the wrapped block reads");

    static void init(View& b) {
        if constexpr (requires { Block::init(b); }) Block::init(b);
    }
    static void step(View& b) {
        if constexpr (requires { Block::step(b); }) Block::step(b);
    }
    static void last(View& b) {
        if constexpr (requires { Block::last(b); }) Block::last(b);
    }
    static void takeChange(View& b)
        requires requires { Block::takeChange(b); }
    {
        Block::takeChange(b);
    }
};

}  // namespace vireo::em

#endif
