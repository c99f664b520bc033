/*
 * Holds a colour as four doubles and builds it through constexpr factories, so colours can be
 * compile-time constants. The named colours are either written as fractions or converted from 0 to
 * 255 components by rgb. No factory clamps or checks its arguments, so out-of-range components are
 * stored as given.
 */
#pragma once
// A colour: red, green, blue and alpha components, each normally from 0 to 1, not
// premultiplied. A plain value; "no colour" is written std::optional<UIColor>.

struct UIColor {
    // The factories fill these fields by position, so changing their order would silently swap
    // components. The defaults equal clearColor(), transparent black.
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static constexpr UIColor colorWithRed(double red, double green, double blue, double alpha)
    {
        return {red, green, blue, alpha};
    }
    static constexpr UIColor colorWithWhite(double white, double alpha) { return {white, white, white, alpha}; }

    static constexpr UIColor clearColor() { return {0, 0, 0, 0}; }
    static constexpr UIColor blackColor() { return {0, 0, 0, 1}; }
    static constexpr UIColor whiteColor() { return {1, 1, 1, 1}; }
    static constexpr UIColor grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr UIColor lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr UIColor darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static constexpr UIColor redColor() { return {1, 0, 0, 1}; }
    static constexpr UIColor greenColor() { return {0, 1, 0, 1}; }
    static constexpr UIColor blueColor() { return {0, 0, 1, 1}; }
    static constexpr UIColor yellowColor() { return {1, 1, 0, 1}; }
    // The platform's named system colours in their light appearance.
    static constexpr UIColor systemBlueColor() { return rgb(0, 122, 255); }
    static constexpr UIColor systemRedColor() { return rgb(255, 59, 48); }
    static constexpr UIColor systemGreenColor() { return rgb(52, 199, 89); }
    static constexpr UIColor systemPinkColor() { return rgb(255, 45, 85); }
    static constexpr UIColor systemTealColor() { return rgb(90, 200, 250); }
    static constexpr UIColor systemPurpleColor() { return rgb(175, 82, 222); }
    static constexpr UIColor systemGrayColor() { return rgb(142, 142, 147); }
    static constexpr UIColor systemGray2Color() { return rgb(174, 174, 178); }
    static constexpr UIColor systemGray3Color() { return rgb(199, 199, 204); }
    static constexpr UIColor systemGray4Color() { return rgb(209, 209, 214); }
    static constexpr UIColor systemGray5Color() { return rgb(229, 229, 234); }
    static constexpr UIColor systemGray6Color() { return rgb(242, 242, 247); }
    static constexpr UIColor systemGroupedBackgroundColor() { return rgb(242, 242, 247); }
    static constexpr UIColor opaqueSeparatorColor() { return rgb(198, 198, 200); }
    // Written out because rgb fixes alpha at 1, while this colour is translucent and lets 70% of
    // the background through when drawn over it.
    static constexpr UIColor placeholderTextColor() { return {60.0 / 255, 60.0 / 255, 67.0 / 255, 0.3}; }

    // Replaces the alpha in a copy and does not multiply it: placeholderTextColor() with 0.5 has
    // alpha 0.5, not 0.15.
    constexpr UIColor colorWithAlphaComponent(double newAlpha) const { return {red, green, blue, newAlpha}; }

    // Compares the doubles exactly, hidden colour included: transparent white differs from
    // clearColor(), and a NaN component makes a colour unequal even to itself.
    friend constexpr bool operator==(const UIColor&, const UIColor&) = default;

private:
    // The 255.0 keeps the division in floating point: 122 becomes about 0.478.
    static constexpr UIColor rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }
};
