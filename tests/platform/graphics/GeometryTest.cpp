/*
 * Checks the rectangle and affine transform functions against results worked out by hand; the
 * tests share no state.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, NegativeSizesAreStandardized)
{
    // Negative sizes run back from the origin: x covers 6 to 10 and y covers 14 to 20, so the
    // middle of y is 17.
    CGRect r = CGRectMake(10, 20, -4, -6);
    EXPECT_EQ(CGRectGetMinX(r), 6);
    EXPECT_EQ(CGRectGetMaxY(r), 20);
    EXPECT_EQ(CGRectGetWidth(r), 4);
    EXPECT_EQ(CGRectGetMidY(r), 17);
}

TEST(Geometry, ContainmentIsHalfOpen)
{
    CGRect r = CGRectMake(0, 0, 10, 10);
    EXPECT_TRUE(CGRectContainsPoint(r, {0, 0}));
    EXPECT_TRUE(CGRectContainsPoint(r, {9.99, 9.99}));
    EXPECT_FALSE(CGRectContainsPoint(r, {10, 5}));
    EXPECT_FALSE(CGRectContainsPoint(r, {5, -0.01}));
}

TEST(Geometry, IntersectionAndInset)
{
    EXPECT_EQ(CGRectIntersection(CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 10, 10)), CGRectMake(5, 5, 5, 5));
    // Rectangles that only share the edge x = 10 have no area in common, which counts as no
    // intersection.
    EXPECT_EQ(CGRectIntersection(CGRectMake(0, 0, 10, 10), CGRectMake(10, 0, 5, 5)), CGRectZero);
    EXPECT_FALSE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(20, 20, 1, 1)));
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 10, 20), 2, 3), CGRectMake(2, 3, 6, 14));
    // Taking 2 from both sides of a width of 3 leaves -1, and the result is the zero rectangle
    // rather than one with a negative width.
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 3, 20), 2, 3), CGRectZero);
}

TEST(Geometry, TransformsComposeInOrder)
{
    // Scale first, then translate: (1, 1) -> (2, 3) -> (12, 23).
    CGAffineTransform t = CGAffineTransformConcat(CGAffineTransformMakeScale(2, 3), CGAffineTransformMakeTranslation(10, 20));
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, t), CGPointMake(12, 23));
    // Translate applies before the existing transform.
    CGAffineTransform u = CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 5, 0);
    EXPECT_EQ(CGPointApplyAffineTransform({0, 0}, u), CGPointMake(10, 0));
    EXPECT_EQ(CGPointApplyAffineTransform(CGPointApplyAffineTransform({3, 4}, t), CGAffineTransformInvert(t)), CGPointMake(3, 4));
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformConcat(t, CGAffineTransformInvert(t))));
}

TEST(Geometry, TransformedRectIsTheBoundingBox)
{
    // The flip maps x from 1..3 to -3..-1, so the left edge of the result comes from the right
    // edge of the source.
    CGAffineTransform flip = CGAffineTransformMakeScale(-1, 2);
    EXPECT_EQ(CGRectApplyAffineTransform(CGRectMake(1, 1, 2, 2), flip), CGRectMake(-3, 2, 2, 4));
}
