using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using Krel.Common.O.Response;
using Krel.Common.O.Shop;
using NUnit.Framework;
using static CommTests.TestSupport;
using K = ProtocolKeys;

namespace CommTests
{
    /// <summary>The answers of the lobby, quests, chips, items, lotteries, mail, friends and shops: the widths,
    /// kinds and defaults their fields are read with.</summary>
    [TestFixture]
    public class ResponseRecordTests
    {
        const ulong AboveSignedRange = 9223372036854775813UL;  // 2^63 + 5

        // Record, map, field path, expected value.
        static readonly object[] s_Values =
        {
            new object[] { typeof(DoGachaResponse), Map(K.K6, 257), "value6", (byte)1 },
            new object[] { typeof(DoBoxGachaResponse), Map(K.K5, 7), "value5", 7L },
            new object[] { typeof(DoBoxGachaResponse), Map(K.K5, ulong.MaxValue), "value5", -1L },
            new object[] { typeof(ChipInfo), Map(K.K3, -2), "value3", (short)-2 },
            new object[] { typeof(ChipInfo), Map(K.K3, 200u), "value3", (short)200 },
            new object[] { typeof(ChipInfo), Map(K.K3, 70000), "value3", (short)4464 },
            new object[] { typeof(ChipInfo), Map(K.K5, 3), "detail.Int1", 0 },
            new object[] { typeof(ChipEntryParam), Map(K.K1, 300), "value1", (byte)44 },
            new object[] { typeof(ChipDictionaryParam), Map(K.K15, 1.5f), "value15", 1.5f },
            new object[] { typeof(CheckNewChipInfoResponse), Map(K.K1, List(3, 5, AboveSignedRange)), "list1",
                           new List<long> { 3, 5, unchecked((long)AboveSignedRange) } },
            new object[] { typeof(EvolutionChipResponse), Map(K.K1, 4294967295u), "value1", 4294967295L },
            new object[] { typeof(DatedRewardParam), Map(K.K1, Map(K.K1, 4), K.K92, K.K56), "item.UniqueId", 4L },
            new object[] { typeof(DatedRewardParam), Map(K.K1, 4, K.K92, K.K55), "item.UniqueId", 0L },
            new object[] { typeof(DatedRewardParam), Map(K.K2, -1, K.K6, 0), "value2", 4294967295u },
            new object[] { typeof(DatedRewardParam), Map(K.K6, 0), "time6", new DateTime(1, 1, 1) },
            new object[] { typeof(ChangeCharaJobResponse), Map(K.K1, List(Map(K.K1, -1L), null)), "slotSets[0].ULong1", ulong.MaxValue },
            new object[] { typeof(ChangeCharaJobResponse), Map(K.K1, List(Map(K.K1, -1L), null)), "slotSets[1].ULong1", 0UL },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K2, List(1, 2, 3)), "banners[2].Byte3", (byte)0 },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K20, AboveSignedRange), "counterD", AboveSignedRange },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K3, -1), "counterA", 4294967295u },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K6, 300), "value6", (byte)44 },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K48, 9, K.K46, List(Map(K.K3, 0.5f))), "timedRates[0].Float3", 0.5f },
            new object[] { typeof(GetPopInfoResponse), Map(K.K12, -1), "counterD", ulong.MaxValue },
            new object[] { typeof(GetPopInfoResponse), Map(K.K19, 256), "value19", (byte)0 },
            new object[] { typeof(GetPopInfoResponse), Map(K.K15, List("x")), "list15[0].text1", null },
            new object[] { typeof(GetMailBody), Map(K.K2, AboveSignedRange), "mailId", unchecked((long)AboveSignedRange) },
            new object[] { typeof(MailAttachParam), Map(K.K3, 257), "received", (byte)1 },
            new object[] { typeof(GetMailBodyResponse), Map(K.K1, List(5)), "mailBodies[0].attachments", null },
            new object[] { typeof(GetMailAttachItemResponse), Map(K.K2, "x"), "incomingGoods.items", null },
            new object[] { typeof(GetFriendSummaryListResponse), Map(K.K1, -1), "value1", 4294967295u },
            new object[] { typeof(GetFriendInfoResponse), Map(K.K1, List()), "friendInfo.Int1", 0 },
            new object[] { typeof(GetQuestListResponse), Map(K.K2, 4), "urgentQuestInfo.Items", null },
            new object[] { typeof(GetRaidEventInfoResponse), Map(K.K24, 258), "value24", (byte)2 },
            new object[] { typeof(GetRaidEventInfoResponse), Map(K.K18, List(new object[] { null })), "rewardParams[0].Flag11", false },
            new object[] { typeof(GetChipDictionaryResponse), Map(K.K5, 4294967295u), "value5", -1 },
            new object[] { typeof(GetAchievementRewardResponse), Map(K.K2, 256, K.K3, ulong.MaxValue), "value2", (byte)0 },
            new object[] { typeof(GetAchievementRewardResponse), Map(K.K3, ulong.MaxValue), "value3", -1L },
            new object[] { typeof(GetExtremePassResponse), Map(K.K1, -1), "value1", 4294967295u },
            new object[] { typeof(GetGrindPossibleItemListResponse), Map(K.K3, List(Map(K.K1, -3), "x")), "list3[1].value1", 0L },
            new object[] { typeof(GetGrindPossibleItemListResponse), Map(K.K3, List(Map(K.K1, -3), "x")), "list3[0].value1", -3L },
            new object[] { typeof(GrindProbabilityItem), Map(K.K1, 2), "grind.Long5", 0L },
            new object[] { typeof(GrindItemResponse), Map(K.K1, 2), "grind", null },
            new object[] { typeof(GrindChipResult), Map(K.K7, 511), "value7", (byte)255 },
            new object[] { typeof(GrindChipResponse), Map(K.K1, List()), "result.flag8", false },
            new object[] { typeof(QuestResultResponse), Map(K.K3, 257), "value3", (byte)1 },
            new object[] { typeof(QuestResultResponse), Map(K.K5, 65537), "value5", (ushort)1 },
            new object[] { typeof(QuestResultResponse), Map(K.K2, AboveSignedRange), "value2", unchecked((long)AboveSignedRange) },
            new object[] { typeof(ReceiveQuestOrderResponse), Map(K.K1, 3), "order.Pairs.Count", 0 },
            new object[] { typeof(UrgentQuestResultResponse), Map(K.K5, 70000), "value5", (ushort)4464 },
            new object[] { typeof(UrgentQuestResultResponse), Map(K.K3, 258), "value3", (byte)2 },
            new object[] { typeof(UrgentQuestResultResponse), Map(K.K1, 7), "player.Flag8", false },
            new object[] { typeof(UrgentQuestResultResponse), Map(), "player", null },
            new object[] { typeof(RecycleShopItem), Map(K.K2, Map(K.K1, 1, K.K3, 5), K.K95, K.K56), "item.Byte3", (byte)5 },
            new object[] { typeof(RecycleShopItem), Map(K.K2, Map(), K.K95, K.K55.ToUpperInvariant()), "item", null },
            new object[] { typeof(RecycleShopItem), Map(K.K2, Map(), K.K95, null), "item", null },
            new object[] { typeof(RecycleShopItem), Map(K.K1, 6), "value1", 6 },  // no K2: K95 is not looked at
            new object[] { typeof(RecycleConditionGroup), Map(K.K5, -1), "value5", ulong.MaxValue },
            new object[] { typeof(MagFoodResult), Map(K.K1, 260), "value1", (byte)4 },
            new object[] { typeof(MagFoodResult), Map(K.K3, 200u), "value3", (short)200 },
            new object[] { typeof(MagFoodResult), Map(K.K3, -5), "value3", (short)-5 },
            new object[] { typeof(GiveMagDeviceResponse), Map(K.K2, -7), "itemKey", -7L },
            new object[] { typeof(InputItemCodeResponse), Map(K.K3, 1), "goods.mags", null },
            new object[] { typeof(SearchMyShopParam), Map(K.K6, 40000), "value6", (short)-25536 },
            new object[] { typeof(SearchMyShopParam), Map(K.K6, 200u), "value6", (short)200 },
            new object[] { typeof(SearchMyShopParam), Map(K.K7, Map(), K.K88, "none", K.K1, 3), "item", null },
            new object[] { typeof(SearchMyShopParam), Map(K.K7, Map(K.K1, 8), K.K88, K.K57), "item.Int1", 8 },
            new object[] { typeof(ShopSalesLogParam), Map(K.K1, -1), "value1", 4294967295u },
            new object[] { typeof(TakenItemParam), Map(K.K1, 3, K.K2, Map(), K.K95, "other"), "value1", (byte)3 },
            new object[] { typeof(UsePremiumSetResponse), Map(K.K1, 4294967295u), "value1", -1 },
            new object[] { typeof(UnitInfoParam), Map(K.K22, 0.25f), "rate22", 0.25f },
            new object[] { typeof(UnitInfoParam), Map(K.K18, List()), "detail.value1", 0UL },
            new object[] { typeof(UnitInfoParam), Map(K.K20, List(new object[] { null })), "notes[0].value2", 0 },
            new object[] { typeof(UnitDetailParam), Map(K.K1, -1), "value1", ulong.MaxValue },
            new object[] { typeof(GetSupportUserInfoResponse), Map(K.K1, List()), "supportUser.flag3", false },
            new object[] { typeof(GetUserShopSalesLogResponse), Map(K.K2, List(Map(), Map(), Map(), null)), "salesLog.Count", 4 },
        };

        [TestCaseSource("s_Values")]
        public void FieldsReadAtTheirWidth(Type type, Dictionary<string, object> map, string path, object expected)
        {
            Assert.AreEqual(expected, Resolve(Decode(type, map), path));
        }

        // Record, map, the failure that ends the decode.
        static readonly object[] s_Failures =
        {
            new object[] { typeof(DoGachaResponse), Map(K.K16, 1), typeof(InvalidCastException) },
            new object[] { typeof(DoGachaResponse), Map(K.K2, Map()), typeof(InvalidCastException) },
            new object[] { typeof(ChipDictionaryParam), Map(K.K15, 1.5), typeof(InvalidCastException) },
            new object[] { typeof(ChipEntryParam), Map(K.K6, 1), typeof(InvalidCastException) },
            new object[] { typeof(GetChipDictionaryResponse), Map(K.K1, List(Map(K.K16, 2))), typeof(InvalidCastException) },
            new object[] { typeof(GetChipDictionaryResponse), Map(K.K6, 1L), typeof(Exception) },
            new object[] { typeof(CheckNewChipInfoResponse), Map(K.K1, List(1, null)), typeof(InvalidCastException) },
            new object[] { typeof(CheckNewChipInfoResponse), Map(K.K1, List(1.5)), typeof(Exception) },
            new object[] { typeof(GetNewChipMasterNOsResponse), Map(K.K1, List(new object[] { null })), typeof(InvalidCastException) },
            new object[] { typeof(GetNewChipMasterNOsResponse), Map(K.K5, 5L), typeof(Exception) },
            new object[] { typeof(DatedRewardParam), Map(K.K6, -1), typeof(ArgumentOutOfRangeException) },
            new object[] { typeof(DatedRewardParam), Map(K.K1, Map()), typeof(KeyNotFoundException) },
            new object[] { typeof(DatedRewardParam), Map(K.K1, Map(), K.K92, 3), typeof(InvalidCastException) },
            new object[] { typeof(ChangeCharaJobResponse), Map(K.K4, 0), typeof(InvalidCastException) },
            new object[] { typeof(ChangeCharaJobResponse), Map(K.K1, List(Map(K.K2, 1.0))), typeof(Exception) },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K34, List(new object[] { null })), typeof(InvalidCastException) },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K7, 1L), typeof(Exception) },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K21, 1), typeof(InvalidCastException) },
            new object[] { typeof(GetLobbyInfoResponse), Map(K.K1, 5), typeof(InvalidCastException) },
            new object[] { typeof(GetPopInfoResponse), Map(K.K20, List(1, null)), typeof(InvalidCastException) },
            new object[] { typeof(GetGachaCategoryResponse), Map(K.K1, List(Map(K.K11, 4))), typeof(InvalidCastException) },
            new object[] { typeof(GetGachaCategoryResponse), Map(K.K1, Map()), typeof(InvalidCastException) },
            new object[] { typeof(GetBoxGachaCategoryResponse), Map(K.K3, 4), typeof(InvalidCastException) },
            new object[] { typeof(GetFriendSummaryListResponse), Map(K.K1, 2L), typeof(Exception) },
            new object[] { typeof(GetFriendSummaryListResponse), Map(K.K2, Map()), typeof(InvalidCastException) },
            new object[] { typeof(GetMailBody), Map(K.K4, Map()), typeof(InvalidCastException) },
            new object[] { typeof(GetRaidEventInfoResponse), Map(K.K20, 1), typeof(InvalidCastException) },
            new object[] { typeof(GetAchievementRewardResponse), Map(K.K2, 1L), typeof(Exception) },
            new object[] { typeof(GetGrindPossibleItemListResponse), Map(K.K1, 1L), typeof(Exception) },
            new object[] { typeof(GrindProbabilityItem), Map(K.K2, 1L), typeof(Exception) },
            new object[] { typeof(GrindChipResult), Map(K.K8, 0), typeof(InvalidCastException) },
            new object[] { typeof(QuestResultResponse), Map(K.K11, Map()), typeof(InvalidCastException) },
            new object[] { typeof(ReleaseUrgentQuestAreaResponse), Map(K.K2, 1), typeof(InvalidCastException) },
            new object[] { typeof(RecycleShopItem), Map(K.K2, Map()), typeof(KeyNotFoundException) },
            new object[] { typeof(RecycleShopItem), Map(K.K2, Map(), K.K95, 1), typeof(InvalidCastException) },
            new object[] { typeof(InputItemCodeResponse), Map(K.K1, 1), typeof(InvalidCastException) },
            new object[] { typeof(MagFoodResult), Map(K.K2, 1L), typeof(Exception) },
            new object[] { typeof(SearchMyShopParam), Map(K.K7, Map()), typeof(KeyNotFoundException) },
            new object[] { typeof(SearchMyShopParam), Map(K.K6, 1L), typeof(Exception) },
            new object[] { typeof(TakenItemParam), Map(K.K2, Map()), typeof(KeyNotFoundException) },
            new object[] { typeof(UnitInfoParam), Map(K.K22, 0.5), typeof(InvalidCastException) },
            new object[] { typeof(UnitInfoParam), Map(K.K4, -1), typeof(ArgumentOutOfRangeException) },
            new object[] { typeof(UnitInfoParam), Map(K.K19, 2), typeof(InvalidCastException) },
            new object[] { typeof(UsePremiumSetResponse), Map(K.K1, 2L), typeof(Exception) },
        };

        [TestCaseSource("s_Failures")]
        public void WrongKindsEndTheDecode(Type type, Dictionary<string, object> map, Type failure)
        {
            Exception error = Assert.Catch(() => Decode(type, map));
            Assert.AreEqual(failure, error.GetType(), error.ToString());
        }

        static IEnumerable<Type> ResponsesWithLists()
        {
            return typeof(Response).Assembly.GetTypes()
                .Where(t => t.IsSubclassOf(typeof(Response)) && OwnFields(t).Any(f => IsList(f.FieldType)))
                .OrderBy(t => t.Name);
        }

        static bool IsList(Type type)
        {
            return type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>);
        }

        // A response's own fields in declaration order: field n is read under Kn.
        static FieldInfo[] OwnFields(Type type)
        {
            return type.GetFields(BindingFlags.Public | BindingFlags.Instance | BindingFlags.DeclaredOnly)
                .OrderBy(f => f.MetadataToken).ToArray();
        }

        // Every response: a list whose key is absent (or nil) stays null, or keeps the empty list its constructor
        // made; an empty list under its key gives an empty list.
        [TestCaseSource("ResponsesWithLists")]
        public void AbsentListsStayNullAndEmptyListsStayEmpty(Type type)
        {
            FieldInfo[] fields = OwnFields(type);
            var nils = new Dictionary<string, object>();
            var empties = new Dictionary<string, object>();
            for (int i = 0; i < fields.Length; ++i)
                if (IsList(fields[i].FieldType))
                {
                    string key = (string)typeof(ProtocolKeys).GetField("K" + (i + 1)).GetValue(null);
                    nils[key] = null;
                    empties[key] = List();
                }
            object fresh = Activator.CreateInstance(type);
            foreach (var map in new[] { null, Map(), nils })
            {
                object record = Decode(type, map);
                foreach (FieldInfo field in fields.Where(f => IsList(f.FieldType)))
                {
                    var constructed = (IList)field.GetValue(fresh);
                    var read = (IList)field.GetValue(record);
                    if (constructed == null)
                        Assert.IsNull(read, type.Name + "." + field.Name);
                    else
                        Assert.AreEqual(0, read.Count, type.Name + "." + field.Name);
                }
            }
            object filled = Decode(type, empties);
            foreach (FieldInfo field in fields.Where(f => IsList(f.FieldType)))
                Assert.AreEqual(0, ((IList)field.GetValue(filled)).Count, type.Name + "." + field.Name);
        }

        [Test]
        public void ConstructorValuesAreKept()
        {
            var feeding = (GiveFoodCharaMagResponse)ResponseParser.BuildResponse("GiveFoodCharaMag", null);
            Assert.IsNotNull(feeding.foodResults);
            Assert.AreEqual(0, feeding.foodResults.Count);
            Assert.IsNull(feeding.header);
            Assert.IsNull(feeding.mag);
            var fed = GiveFoodCharaMagResponse.FromDictionary(Map(K.K2, List(Map(K.K1, 3))));
            Assert.AreEqual(3, fed.foodResults[0].value1);

            var plain = new GrindProbabilityItem();
            Assert.IsNotNull(plain.grind);
            Assert.AreEqual(DumpRecord(new GrindEntryParam()), DumpRecord(plain.grind));
            var grind = GrindEntryParam.FromDictionary(Map(K.K5, 9));
            var built = new GrindProbabilityItem(-4, 7, grind);
            Assert.AreEqual(new object[] { -4L, (byte)7 }, new object[] { built.value1, built.value2 });
            Assert.AreSame(grind, built.grind);
            Assert.IsNotNull(GrindProbabilityItem.FromDictionary(null).grind);
            Assert.AreEqual(9L, GrindProbabilityItem.FromDictionary(Map(K.K3, Map(K.K5, 9))).grind.Long5);
        }

        [Test]
        public void LobbyInformationOfAnEmptyOrHeaderOnlyMap()
        {
            foreach (var map in new[] { null, Map() })
                foreach (string line in DumpRecord(ResponseParser.BuildResponse("GetLobbyInfo", map)).Skip(1))
                    Assert.IsTrue(line.EndsWith("=null") || line.EndsWith("=0") || line.EndsWith("=false"), line);
            var headerOnly = (GetLobbyInfoResponse)ResponseParser.BuildResponse("GetLobbyInfoLinks", Map(K.Header, Map(K.K1, "0")));
            Assert.AreEqual("0", headerOnly.header.statusCode);
            Assert.AreEqual(DumpRecord(GetLobbyInfoResponse.FromDictionary(null)).Skip(1).Where(l => !l.StartsWith(".header")),
                            DumpRecord(headerOnly).Skip(1).Where(l => !l.StartsWith(".header")));
        }

        // Kind-tagged items read the tag beside the item under the discriminator of the item's key.
        [Test]
        public void KindTaggedItemsOfTheThreeClasses()
        {
            var tags = new[] { K.K55, K.K56, K.K57 };
            var classes = new[] { typeof(ItemParam), typeof(VariantItemParam), typeof(ExtendedItemParam) };
            for (int i = 0; i < 3; ++i)
            {
                Assert.AreEqual(classes[i], DatedRewardParam.FromDictionary(Map(K.K1, Map(), K.K92, tags[i])).item.GetType());
                Assert.AreEqual(classes[i], RecycleShopItem.FromDictionary(Map(K.K2, Map(), K.K95, tags[i])).item.GetType());
                Assert.AreEqual(classes[i], TakenItemParam.FromDictionary(Map(K.K2, Map(), K.K95, tags[i])).item.GetType());
                Assert.AreEqual(classes[i], SearchMyShopParam.FromDictionary(Map(K.K7, Map(), K.K88, tags[i])).item.GetType());
            }
            // Without the item's key the tag is never read, whatever it holds.
            Assert.IsNull(DatedRewardParam.FromDictionary(Map(K.K92, 5)).item);
            Assert.IsNull(TakenItemParam.FromDictionary(Map(K.K95, 5)).item);
            // A tag under another record's discriminator key is not this field's tag.
            Assert.Throws<KeyNotFoundException>(() => RecycleShopItem.FromDictionary(Map(K.K2, Map(), K.K92, K.K55)));
        }

        // Path "a.b[1].c" (fields, list indexes, and Count of a list) from a record.
        static object Resolve(object record, string path)
        {
            object current = record;
            foreach (string part in path.Split('.'))
            {
                string name = part;
                int index = -1;
                int bracket = part.IndexOf('[');
                if (bracket >= 0)
                {
                    name = part.Substring(0, bracket);
                    index = int.Parse(part.Substring(bracket + 1, part.Length - bracket - 2));
                }
                if (name == "Count")
                    current = ((IList)current).Count;
                else
                    current = current.GetType().GetField(name).GetValue(current);
                if (index >= 0)
                    current = ((IList)current)[index];
            }
            return current;
        }
    }
}
