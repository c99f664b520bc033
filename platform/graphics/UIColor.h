#pragma once
// A colour: red, green, blue and alpha components, each normally from 0 to 1, not
// premultiplied. A plain value; "no colour" is written std::optional<UIColor>.

struct UIColor {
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
    // The platform's tint blue (0, 122, 255).
    static constexpr UIColor systemBlueColor() { return {0, 122.0 / 255, 1, 1}; }

    constexpr UIColor colorWithAlphaComponent(double newAlpha) const { return {red, green, blue, newAlpha}; }

    friend constexpr bool operator==(const UIColor&, const UIColor&) = default;
};
