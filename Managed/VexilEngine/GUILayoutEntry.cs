using System;
using System.Collections.Generic;
using System.Text;

namespace VexilEngine
{
    // One laid-out item: its size limits and stretch weights, computed bottom-up, and the rectangle handed to it
    // top-down.
    internal class GUILayoutEntry
    {
        public float minWidth;
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth;
        public int stretchHeight;
        GUIStyle m_Style = GUIStyle.none;

        internal static int indent;

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            if (style == null)
                style = GUIStyle.none;
            this.style = style;
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyleSettings(value);
            }
        }

        public virtual RectOffset margin { get { return style.margin; } }

        public virtual void CalcWidth()
        {
        }

        public virtual void CalcHeight()
        {
        }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        protected virtual void ApplyStyleSettings(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                case GUILayoutOption.Type.fixedWidth:
                    minWidth = maxWidth = (float)option.value;
                    stretchWidth = 0;
                    break;
                case GUILayoutOption.Type.fixedHeight:
                    minHeight = maxHeight = (float)option.value;
                    stretchHeight = 0;
                    break;
                case GUILayoutOption.Type.minWidth:
                    minWidth = (float)option.value;
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case GUILayoutOption.Type.maxWidth:
                    maxWidth = (float)option.value;
                    if (minWidth > maxWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case GUILayoutOption.Type.minHeight:
                    minHeight = (float)option.value;
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case GUILayoutOption.Type.maxHeight:
                    maxHeight = (float)option.value;
                    if (minHeight > maxHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case GUILayoutOption.Type.stretchWidth:
                    stretchWidth = (int)option.value;
                    break;
                case GUILayoutOption.Type.stretchHeight:
                    stretchHeight = (int)option.value;
                    break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        public override string ToString()
        {
            var text = new StringBuilder();
            for (int i = 0; i < indent; ++i)
                text.Append(' ');
            text.Append(string.Format("{1}-{0} ({2}, {3} - {4}, {5})", style != null ? style.name : "NULL STYLE",
                                      GetType(), rect.x, rect.xMax, rect.y, rect.yMax));
            text.Append("   -   W: ").Append(minWidth).Append('-').Append(maxWidth);
            if (stretchWidth != 0)
                text.Append('+');
            text.Append(", H: ").Append(minHeight).Append('-').Append(maxHeight);
            if (stretchHeight != 0)
                text.Append('+');
            return text.ToString();
        }
    }

    // An entry holding an ordered list of children, stacked vertically or laid out in a row.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        public bool isVertical = true;
        public bool resetCoords;
        public float spacing;
        public bool isWindow;
        public int windowID = -1;
        public int cursor;
        protected int stretchableCountX = 100;
        protected int stretchableCountY = 100;
        protected bool widthPaddingForced;
        protected bool heightPaddingForced;
        protected float childMinWidth = 100;
        protected float childMaxWidth = 100;
        protected float childMinHeight = 100;
        protected float childMaxHeight = 100;
        readonly RectOffset m_Margin = new RectOffset();

        public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none)
        {
        }

        public override RectOffset margin { get { return m_Margin; } }

        public void ResetCursor()
        {
            cursor = 0;
        }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            RectOffset from = style.margin;
            m_Margin.left = from.left;
            m_Margin.right = from.right;
            m_Margin.top = from.top;
            m_Margin.bottom = from.bottom;
        }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                case GUILayoutOption.Type.fixedWidth:
                case GUILayoutOption.Type.minWidth:
                case GUILayoutOption.Type.maxWidth:
                    heightPaddingForced = true;
                    break;
                case GUILayoutOption.Type.fixedHeight:
                case GUILayoutOption.Type.minHeight:
                case GUILayoutOption.Type.maxHeight:
                    widthPaddingForced = true;
                    break;
                case GUILayoutOption.Type.spacing:
                    spacing = (int)option.value;
                    break;
                }
            }
        }

        static bool IsSpacer(GUILayoutEntry entry)
        {
            return ReferenceEquals(entry.style, GUILayoutUtility.spaceStyle);
        }

        // The children's extents across the group's axis: the widest child, margins folded to their smallest
        // shared part. Returns the smallest leading and trailing margins.
        void MaxAcross(bool widths, out int leadMargin, out int trailMargin)
        {
            leadMargin = 0;
            trailMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry child in entries)
            {
                if (widths)
                    child.CalcWidth();
                else
                    child.CalcHeight();
                RectOffset m = child.margin;
                if (!IsSpacer(child))
                {
                    int lead = widths ? m.left : m.top, trail = widths ? m.right : m.bottom;
                    if (first)
                    {
                        leadMargin = lead;
                        trailMargin = trail;
                        first = false;
                    }
                    else
                    {
                        leadMargin = Mathf.Min(lead, leadMargin);
                        trailMargin = Mathf.Min(trail, trailMargin);
                    }
                    if (widths)
                    {
                        childMinWidth = Mathf.Max(child.minWidth + m.horizontal, childMinWidth);
                        childMaxWidth = Mathf.Max(child.maxWidth + m.horizontal, childMaxWidth);
                    }
                    else
                    {
                        // Heights across a row are taken without the children's margins.
                        childMinHeight = Mathf.Max(child.minHeight, childMinHeight);
                        childMaxHeight = Mathf.Max(child.maxHeight, childMaxHeight);
                    }
                }
                if (widths)
                    stretchableCountX += child.stretchWidth;
                else
                    stretchableCountY += child.stretchHeight;
            }
            if (widths)
            {
                childMinWidth -= leadMargin + trailMargin;
                childMaxWidth -= leadMargin + trailMargin;
            }
        }

        // The children's extents along the group's axis: their sizes, the spacing and the larger of each pair of
        // touching margins. Returns the first child's leading margin and the last non-spacer's trailing margin.
        void SumAlong(bool widths, out int leadMargin, out int trailMargin)
        {
            int lastMargin = 0;
            bool first = true;
            float sumMin = 0, sumMax = 0;
            int stretch = 0;
            foreach (GUILayoutEntry child in entries)
            {
                if (widths)
                    child.CalcWidth();
                else
                    child.CalcHeight();
                RectOffset m = child.margin;
                float cMin = widths ? child.minWidth : child.minHeight;
                float cMax = widths ? child.maxWidth : child.maxHeight;
                int cStretch = widths ? child.stretchWidth : child.stretchHeight;
                if (!IsSpacer(child))
                {
                    int gap = 0;
                    if (first)
                        first = false;
                    else
                        gap = Mathf.Max(widths ? m.left : m.top, lastMargin);
                    sumMin += cMin + spacing + gap;
                    sumMax += cMax + spacing + gap;
                    lastMargin = widths ? m.right : m.bottom;
                }
                else
                {
                    sumMin += cMin;
                    sumMax += cMax;
                }
                stretch += cStretch;
            }
            sumMin -= spacing;
            sumMax -= spacing;
            RectOffset firstMargin = entries[0].margin;
            leadMargin = widths ? firstMargin.left : firstMargin.top;
            trailMargin = lastMargin;
            if (widths)
            {
                childMinWidth = sumMin;
                childMaxWidth = sumMax;
                stretchableCountX = stretch;
            }
            else
            {
                childMinHeight = sumMin;
                childMaxHeight = sumMax;
                stretchableCountY = stretch;
            }
        }

        public override void CalcWidth()
        {
            CalcAxis(true);
        }

        public override void CalcHeight()
        {
            CalcAxis(false);
        }

        // The group's limits and stretch along one axis (widths or heights) from its children's: summed along the
        // group's own direction, the largest across it; then the padding (or, for an unstyled group, the children's
        // outer margins become the group's), a given maximum and the style's fixed size.
        void CalcAxis(bool widths)
        {
            if (entries.Count == 0)
            {
                float empty = widths ? style.padding.horizontal : style.padding.vertical;
                SetAxis(widths, empty, empty, widths ? stretchWidth : stretchHeight);
                return;
            }
            if (widths)
            {
                childMinWidth = 0;
                childMaxWidth = 0;
                stretchableCountX = 0;
            }
            else
            {
                childMinHeight = 0;
                childMaxHeight = 0;
                stretchableCountY = 0;
            }
            int leadMargin, trailMargin;
            if (isVertical == widths)
                MaxAcross(widths, out leadMargin, out trailMargin);
            else
                SumAlong(widths, out leadMargin, out trailMargin);

            float leadPadding = 0, trailPadding = 0;
            if (!ReferenceEquals(style, GUIStyle.none) || (widths ? widthPaddingForced : heightPaddingForced))
            {
                RectOffset padding = style.padding;
                leadPadding = Mathf.Max(widths ? padding.left : padding.top, leadMargin);
                trailPadding = Mathf.Max(widths ? padding.right : padding.bottom, trailMargin);
            }
            else if (widths)
            {
                m_Margin.left = leadMargin;
                m_Margin.right = trailMargin;
            }
            else
            {
                m_Margin.top = leadMargin;
                m_Margin.bottom = trailMargin;
            }
            float min = widths ? minWidth : minHeight;
            float max = widths ? maxWidth : maxHeight;
            int stretch = widths ? stretchWidth : stretchHeight;
            min = Mathf.Max(min, (widths ? childMinWidth : childMinHeight) + leadPadding + trailPadding);
            if (max == 0)
            {
                bool styleStretches = widths ? style.stretchWidth : style.stretchHeight;
                stretch += (widths ? stretchableCountX : stretchableCountY) + (styleStretches ? 1 : 0);
                max = (widths ? childMaxWidth : childMaxHeight) + leadPadding + trailPadding;
            }
            else
                stretch = 0;
            max = Mathf.Max(max, min);
            float fixedSize = widths ? style.fixedWidth : style.fixedHeight;
            if (fixedSize != 0)
            {
                max = min = fixedSize;
                stretch = 0;
            }
            SetAxis(widths, min, max, stretch);
        }

        void SetAxis(bool widths, float min, float max, int stretch)
        {
            if (widths)
            {
                minWidth = min;
                maxWidth = max;
                stretchWidth = stretch;
            }
            else
            {
                minHeight = min;
                maxHeight = max;
                stretchHeight = stretch;
            }
        }

        // Places every child across the group's axis: each gets the group's extent less the larger of its margin
        // and the group's padding (or, for an unstyled group, less its own margin), clamped unless it stretches.
        void PlaceAcross(bool widths, float pos, float size)
        {
            RectOffset padding = style.padding;
            bool plain = ReferenceEquals(style, GUIStyle.none);
            RectOffset own = margin;
            float innerPos = pos - (widths ? own.left : own.top);
            float innerSize = size + (widths ? own.horizontal : own.vertical);
            foreach (GUILayoutEntry child in entries)
            {
                RectOffset m = child.margin;
                int lead = widths ? m.left : m.top, trail = widths ? m.right : m.bottom;
                float childPos, childSize;
                if (plain)
                {
                    childPos = innerPos + lead;
                    childSize = innerSize - lead - trail;
                }
                else
                {
                    float leadGap = Mathf.Max(lead, widths ? padding.left : padding.top);
                    childPos = pos + leadGap;
                    childSize = size - Mathf.Max(trail, widths ? padding.right : padding.bottom) - leadGap;
                }
                int stretch = widths ? child.stretchWidth : child.stretchHeight;
                if (stretch == 0)
                    childSize = widths ? Mathf.Clamp(childSize, child.minWidth, child.maxWidth)
                                       : Mathf.Clamp(childSize, child.minHeight, child.maxHeight);
                if (widths)
                    child.SetHorizontal(childPos, childSize);
                else
                    child.SetVertical(childPos, childSize);
            }
        }

        // Hands out the group's extent along its axis: every child gets a size between its minimum and maximum,
        // extra space goes to the stretching children by weight; positions and sizes are rounded.
        void DistributeAlong(bool widths, float pos, float size)
        {
            if (!ReferenceEquals(style, GUIStyle.none))
            {
                RectOffset padding = style.padding;
                float lead = widths ? padding.left : padding.top;
                float trail = widths ? padding.right : padding.bottom;
                if (entries.Count != 0)
                {
                    RectOffset firstMargin = entries[0].margin, endMargin = entries[entries.Count - 1].margin;
                    lead = Mathf.Max(lead, widths ? firstMargin.left : firstMargin.top);
                    trail = Mathf.Max(trail, widths ? endMargin.right : endMargin.bottom);
                }
                pos += lead;
                size -= lead + trail;
            }
            float available = size - spacing * (entries.Count - 1);
            float cMin = widths ? childMinWidth : childMinHeight;
            float cMax = widths ? childMaxWidth : childMaxHeight;
            int stretchable = widths ? stretchableCountX : stretchableCountY;
            float t = 0;
            if (cMin != cMax)
                t = Mathf.Clamp((available - cMin) / (cMax - cMin), 0, 1);
            float extraPerWeight = 0;
            if (available > cMax && stretchable > 0)
                extraPerWeight = (available - cMax) / stretchable;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry child in entries)
            {
                float childSize = widths
                    ? Mathf.Lerp(child.minWidth, child.maxWidth, t) + extraPerWeight * child.stretchWidth
                    : Mathf.Lerp(child.minHeight, child.maxHeight, t) + extraPerWeight * child.stretchHeight;
                if (!IsSpacer(child))
                {
                    RectOffset m = child.margin;
                    int lead = widths ? m.left : m.top;
                    if (first)
                    {
                        lead = 0;
                        first = false;
                    }
                    pos += Mathf.Max(lastMargin, lead);
                    lastMargin = widths ? m.right : m.bottom;
                }
                if (widths)
                    child.SetHorizontal(Mathf.Round(pos), Mathf.Round(childSize));
                else
                    child.SetVertical(Mathf.Round(pos), Mathf.Round(childSize));
                pos += childSize + spacing;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (resetCoords)
                x = 0;
            if (isVertical)
                PlaceAcross(true, x, width);
            else
                DistributeAlong(true, x, width);
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (resetCoords)
                y = 0;
            if (isVertical)
                DistributeAlong(false, y, height);
            else
                PlaceAcross(false, y, height);
        }

        public override string ToString()
        {
            string savedIndent = new string(' ', indent);
            var text = new StringBuilder();
            text.Append(base.ToString()).Append(" [").Append(childMinHeight).Append("]{\n");
            indent += 4;
            try
            {
                foreach (GUILayoutEntry child in entries)
                    text.Append(child.ToString()).Append(",\n");
            }
            finally
            {
                indent -= 4;
            }
            text.Append(savedIndent).Append('}');
            return text.ToString();
        }
    }

    // A group whose content may be larger than its rectangle: scroll bars take their room inside it when needed.
    internal sealed class GUIScrollGroup : GUILayoutGroup
    {
        public float calcMinWidth;
        public float calcMaxWidth;
        public float calcMinHeight;
        public float calcMaxHeight;
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool needsHorizontalScrollbar;
        public bool needsVerticalScrollbar;
        public GUIStyle horizontalScrollbar;
        public GUIStyle verticalScrollbar;

        public override void CalcWidth()
        {
            float rememberedMin = minWidth, rememberedMax = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            calcMinWidth = minWidth;
            calcMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                if (minWidth > 32)
                    minWidth = 32;
                if (rememberedMin != 0)
                    minWidth = rememberedMin;
                if (rememberedMax != 0)
                {
                    maxWidth = rememberedMax;
                    stretchWidth = 0;
                }
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float inner = needsVerticalScrollbar ? width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left
                                                 : width;
            if (allowHorizontalScroll && inner < calcMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
                base.SetHorizontal(x, calcMinWidth);
                rect.width = width;
                clientWidth = calcMinWidth;
            }
            else
            {
                needsHorizontalScrollbar = false;
                if (allowHorizontalScroll)
                {
                    minWidth = calcMinWidth;
                    maxWidth = calcMaxWidth;
                }
                base.SetHorizontal(x, inner);
                rect.width = width;
                clientWidth = inner;
            }
        }

        public override void CalcHeight()
        {
            float rememberedMin = minHeight, rememberedMax = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            calcMinHeight = minHeight;
            calcMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float bar = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (allowVerticalScroll)
            {
                if (minHeight > 32)
                    minHeight = 32;
                if (rememberedMin != 0)
                    minHeight = rememberedMin;
                if (rememberedMax != 0)
                {
                    maxHeight = rememberedMax;
                    stretchHeight = 0;
                }
            }
        }

        public override void SetVertical(float y, float height)
        {
            float inner = height;
            if (needsHorizontalScrollbar)
                inner -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && inner < calcMinHeight)
            {
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    // The content gets narrower for the vertical bar: lay its width out again.
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                    if (clientWidth < calcMinWidth)
                        clientWidth = calcMinWidth;
                    float outsideWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outsideWidth;
                }
                float savedMin = minHeight, savedMax = maxHeight;
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
                base.SetVertical(y, calcMinHeight);
                minHeight = savedMin;
                maxHeight = savedMax;
                rect.height = height;
                clientHeight = calcMinHeight;
            }
            else
            {
                if (allowVerticalScroll)
                {
                    minHeight = calcMinHeight;
                    maxHeight = calcMaxHeight;
                }
                base.SetVertical(y, inner);
                rect.height = height;
                clientHeight = inner;
            }
        }
    }
}
