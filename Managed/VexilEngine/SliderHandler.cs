using System;

namespace VexilEngine
{
    // The drag state of one slider, kept under its control ID.
    internal class SliderState
    {
        public float dragStartPosition;
        public float dragStartValue;
        public bool isDragging;
    }

    // The event logic of a slider or scrollbar for one GUI event: dragging the thumb, jumping or paging on a press
    // in the trough, and repeated paging while the press is held.
    internal struct SliderHandler
    {
        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle sliderStyle;
        readonly GUIStyle thumbStyle;
        readonly bool horizontal;
        readonly int id;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                             GUIStyle thumb, bool horiz, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            sliderStyle = slider;
            thumbStyle = thumb;
            horizontal = horiz;
            this.id = id;
        }

        public float Handle()
        {
            if (sliderStyle == null || thumbStyle == null)
                return currentValue;
            switch (CurrentEventType())
            {
            case EventType.MouseDown:
                return OnMouseDown();
            case EventType.MouseDrag:
                return OnMouseDrag();
            case EventType.MouseUp:
                return OnMouseUp();
            case EventType.Repaint:
                return OnRepaint();
            }
            return currentValue;
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            CurrentEvent().Use();
            if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(250);
                GUI.scrollTroughSide = CurrentScrollTroughSide();
                return PageMovementValue();
            }
            float newValue = ValueForCurrentMousePosition();
            StartDraggingWithValue(newValue);
            return Clamp(newValue);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderState state = SliderState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            float delta = MousePosition() - state.dragStartPosition;
            return Clamp(state.dragStartValue + delta / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            sliderStyle.Draw(position, GUIContent.none, id);
            thumbStyle.Draw(ThumbRect(), GUIContent.none, id);
            Vector2 mouse = CurrentEvent().mousePosition;
            if (GUIUtility.hotControl != id || !position.Contains(mouse) || IsEmptySlider())
                return currentValue;
            if (ThumbRect().Contains(mouse))
            {
                // Paging stops once the thumb reaches the mouse.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (SystemClock.now < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(30);
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        float PageMovementValue()
        {
            float value = currentValue;
            int sign = start > end ? -1 : 1;
            if (MousePosition() > PageUpMovementBound())
                value += size * sign * 0.9f;
            else
                value -= size * sign * 0.9f;
            return Clamp(value);
        }

        float PageUpMovementBound()
        {
            Rect thumb = ThumbRect();
            return horizontal ? thumb.xMax - position.x : thumb.yMax - position.y;
        }

        Event CurrentEvent()
        {
            return Event.current;
        }

        float ValueForCurrentMousePosition()
        {
            Rect thumb = ThumbRect();
            float extent = horizontal ? thumb.width : thumb.height;
            return (MousePosition() - extent * 0.5f) / PixelsPerValue() + start - size * 0.5f;
        }

        float Clamp(float value)
        {
            return Mathf.Clamp(value, MinValue(), MaxValue());
        }

        Rect ThumbSelectionRect()
        {
            Rect rect = ThumbRect();
            const int minSize = 12;
            if (rect.width < minSize)
            {
                rect.x -= (minSize - rect.width) / 2;
                rect.width = minSize;
            }
            if (rect.height < minSize)
            {
                rect.y -= (minSize - rect.height) / 2;
                rect.height = minSize;
            }
            return rect;
        }

        void StartDraggingWithValue(float dragStartValue)
        {
            SliderState state = SliderState();
            state.dragStartPosition = MousePosition();
            state.dragStartValue = dragStartValue;
            state.isDragging = true;
        }

        SliderState SliderState()
        {
            return (SliderState)GUIUtility.GetStateObject(typeof(SliderState), id);
        }

        Rect ThumbRect()
        {
            return horizontal ? HorizontalThumbRect() : VerticalThumbRect();
        }

        Rect VerticalThumbRect()
        {
            float k = PixelsPerValue();
            RectOffset padding = sliderStyle.padding;
            if (start < end)
                return new Rect(position.x + padding.left,
                                (ClampedCurrentValue() - start) * k + position.y + padding.top,
                                position.width - padding.horizontal, size * k + ThumbSize());
            return new Rect(position.x + padding.left,
                            (ClampedCurrentValue() + size - start) * k + position.y + padding.top,
                            position.width - padding.horizontal, size * -k + ThumbSize());
        }

        Rect HorizontalThumbRect()
        {
            float k = PixelsPerValue();
            RectOffset padding = sliderStyle.padding;
            if (start < end)
                return new Rect((ClampedCurrentValue() - start) * k + position.x + padding.left,
                                position.y + padding.top, size * k + ThumbSize(),
                                position.height - padding.vertical);
            return new Rect((ClampedCurrentValue() + size - start) * k + position.x + padding.left, position.y,
                            size * -k + ThumbSize(), position.height);
        }

        float ClampedCurrentValue()
        {
            return Clamp(currentValue);
        }

        float MousePosition()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            return horizontal ? mouse.x - position.x : mouse.y - position.y;
        }

        // Pixels per value unit; negative for a reversed range.
        float PixelsPerValue()
        {
            if (horizontal)
                return (position.width - sliderStyle.padding.horizontal - ThumbSize()) / (end - start);
            return (position.height - sliderStyle.padding.vertical - ThumbSize()) / (end - start);
        }

        float ThumbSize()
        {
            if (horizontal)
                return thumbStyle.fixedWidth != 0 ? thumbStyle.fixedWidth : thumbStyle.padding.horizontal;
            return thumbStyle.fixedHeight != 0 ? thumbStyle.fixedHeight : thumbStyle.padding.vertical;
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }

        bool IsEmptySlider()
        {
            return start == end;
        }

        bool SupportsPageMovements()
        {
            return size != 0 && GUI.usePageScrollbars;
        }

        int CurrentScrollTroughSide()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            Rect thumb = ThumbRect();
            float along = horizontal ? mouse.x : mouse.y;
            float thumbStart = horizontal ? thumb.x : thumb.y;
            return along > thumbStart ? 1 : -1;
        }

        EventType CurrentEventType()
        {
            return CurrentEvent().GetTypeForControl(id);
        }
    }
}
