#pragma once
// The result of an advert show request, as the advert adapters answer it.
namespace escape {

enum class RZAdsCode : int {
    None = 0,          // nothing was asked (no adapter)
    Null = 1,          // no advert unit of that id
    NoPermission = 2,  // the unit may not be shown now
    NoReady = 3,       // the unit has not loaded an advert yet
    OK = 4,
    Error = 5,
};

}  // namespace escape
