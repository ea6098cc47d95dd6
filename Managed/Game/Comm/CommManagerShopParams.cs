// The two records that the player-shop requests take.
public partial class CommManager
{
    // The listing being bought.
    public class PurchaseMyShopItemParam
    {
        public int Number1;
        public long Number2;
        public long Number3;
        public long ItemSerial;
        public long Number5;
        public int Number6 = 1;

        public PurchaseMyShopItemParam Copy() { return (PurchaseMyShopItemParam)MemberwiseClone(); }
    }

    // The search conditions: two texts and ten numbers; each setter returns the record so calls can be chained.
    public class SearchMyShopItemParam
    {
        string text1 = "";
        string text2 = "";
        readonly uint[] numbers = { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0 };

        public string GetText1() { return text1; }
        public string GetText2() { return text2; }
        public SearchMyShopItemParam SetText1(string value) { text1 = value ?? ""; return this; }
        public SearchMyShopItemParam SetText2(string value) { text2 = value ?? ""; return this; }

        // Numbers 1 to 10.
        public uint GetNumber(int position) { return numbers[position - 1]; }
        public SearchMyShopItemParam SetNumber(int position, uint value) { numbers[position - 1] = value; return this; }

        public SearchMyShopItemParam Copy()
        {
            var copy = new SearchMyShopItemParam { text1 = text1, text2 = text2 };
            numbers.CopyTo(copy.numbers, 0);
            return copy;
        }
    }
}
