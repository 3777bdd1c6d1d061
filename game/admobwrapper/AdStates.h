/*
 * Gives each ad format its own life cycle; banners and rectangles lack Showing and ShowError, so
 * Dispose is 5 there but 7 in the other three.
 */
#pragma once
// The format wrappers' states.
namespace heist {

enum class eRewardState { None = 0, Inited, Loading, LoadError, Ready, Showing, ShowError, Dispose };
enum class eInterstitialState { None = 0, Inited, Loading, LoadError, Ready, Showing, ShowError, Dispose };
enum class eAppOpenState { None = 0, Inited, Loading, LoadError, Ready, Showing, ShowError, Dispose };
enum class eBannerState { None = 0, Inited, Loading, LoadError, Ready, Dispose };
enum class eRectangleState { None = 0, Inited, Loading, LoadError, Ready, Dispose };

}  // namespace heist
