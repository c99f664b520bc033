/*
 * Checks view and layer animations against a virtual clock. Model values are read from the view,
 * while the presentation functions give the value on screen at a given time. Tests advance the
 * clock to just before and exactly onto an end point, so a completion that is early, late or
 * repeated is noticed.
 */
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIView.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

class Animation : public testing::Test {
protected:
    nv::test::VirtualTime time;
    std::shared_ptr<UIView> view = UIView::create(CGRectMake(0, 0, 100, 100));
};

TEST_F(Animation, ModelValuesChangeAtOnceAndTheCompletionRunsAfterTheDuration)
{
    int completions = 0;
    bool finished = false;
    UIView::animateWithDuration(0.25, [&] { view->setAlpha(0); view->setFrame(CGRectMake(100, 0, 100, 100)); },
                                [&](bool done) { ++completions; finished = done; });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->frame(), CGRectMake(100, 0, 100, 100));
    EXPECT_EQ(completions, 0);

    // Half way the screen shows the values half way (the default curve is symmetric).
    time.runFor(125ms);
    EXPECT_NEAR(view->layer()->presentationOpacity(time.now()), 0.5, 1e-6);
    // The position is the centre of the frame, which moves from x = 50 to x = 150, so half way is
    // 100.
    EXPECT_NEAR(view->layer()->presentationPosition(time.now()).x, 100, 1e-6);
    // This brings the clock to 249 ms of 250, so the next millisecond must be the one that
    // completes the animation.
    time.runFor(124ms);
    EXPECT_EQ(completions, 0);
    time.runFor(1ms);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->layer()->presentationOpacity(time.now()), 0);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    // More time must not run the completion again.
    time.runFor(1s);
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, DelayedAnimationsShowTheOldValueUntilTheyBegin)
{
    int completions = 0;
    // The first number is the duration and the second the delay, so the animation runs from 0.5 s
    // to 1.5 s.
    UIView::animateWithDuration(1.0, 0.5, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0.2); },
                                [&](bool) { ++completions; });
    EXPECT_FLOAT_EQ(view->alpha(), 0.2f);
    time.runFor(400ms);
    EXPECT_FLOAT_EQ(view->layer()->presentationOpacity(time.now()), 1.0f);
    time.runFor(600ms); // 0.5 s into the linear animation
    // Half of the way from 1.0 to 0.2 is 1 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(view->layer()->presentationOpacity(time.now()), 0.6, 1e-6);
    time.runFor(499ms);
    EXPECT_EQ(completions, 0);
    time.runFor(1ms);
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, ChangesOutsideABlockOrWithoutAnimationAreNotAnimated)
{
    view->setAlpha(0.5);
    UIView::performWithoutAnimation([&] { view->setAlpha(0.1); });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    int completions = 0;
    // A zero duration creates no animation, but the completion still runs, on a later turn of the
    // loop.
    UIView::animateWithDuration(0, [&] { view->setAlpha(1); }, [&](bool) { ++completions; });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(completions, 0); // never inside the call
    time.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, StrokeEndAnimationRunsUnderItsKeyAndGoesWhenDone)
{
    auto ring = CAShapeLayer::layer();
    // From -90 to 270 degrees is one full circle starting at the top.
    ring->setPath(UIBezierPath::bezierPathWithArcCenter({50, 50}, 40, -M_PI / 2, 3 * M_PI / 2, true));
    auto animation = CABasicAnimation::animationWithKeyPath("strokeEnd");
    animation->setFromValue(0.0);
    animation->setToValue(1.0);
    animation->setDuration(1.0);
    ring->addAnimation(animation, "StrokeEndKey");
    EXPECT_EQ(ring->animationForKey("StrokeEndKey"), animation);
    EXPECT_DOUBLE_EQ(ring->presentationStrokeEnd(time.now()), 0);
    time.runFor(300ms);
    // Without a timing curve the animation is linear, so 0.3 s of 1 s gives 0.3.
    EXPECT_NEAR(ring->presentationStrokeEnd(time.now()), 0.3, 1e-9);
    time.runFor(700ms);
    EXPECT_EQ(ring->animationForKey("StrokeEndKey"), nullptr);
    // With the animation gone, the value shown is the layer's own strokeEnd, which is 1 by
    // default.
    EXPECT_DOUBLE_EQ(ring->presentationStrokeEnd(time.now()), 1);

    ring->addAnimation(animation, "StrokeEndKey");
    ring->addAnimation(CABasicAnimation::animationWithKeyPath("opacity"), "");
    EXPECT_EQ(ring->animationKeys().size(), 2u);
    ring->removeAllAnimations();
    EXPECT_TRUE(ring->animationKeys().empty());
}

} // namespace
