using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // Acts handed to an enemy object's controller.
    [TestFixture]
    public class EnemyActEngineTests
    {
        [TearDown]
        public void TearDown() { ContentsDatabase.ClearTables(); }

        [Test]
        public void AnActIsCreatedAndHandedToTheController()
        {
            ContentsDatabase.ClearTables();
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table201, new Table201
            {
                Rows = new[] { new Table201Record { Id = 21101, Level = 1, Text2 = "enemy", Text3 = "em_2101" } },
            });
            var enemy = new GameObject("enemy");
            var controller = enemy.AddComponent<EnemyController>();
            try
            {
                Assert.IsTrue(EnemyTable.AttachAct(210, 0, enemy, 21101));
                Assert.IsNotNull(controller.act);
                Assert.AreEqual("em_2101", controller.act.resourceText);
                Assert.IsTrue(controller.act.isVariant, "entry 18 plays a variant");
                Assert.IsFalse(EnemyTable.AttachAct(1122, 7, enemy, 21101), "no act entry");
                Assert.IsFalse(EnemyTable.AttachAct(1122, 2, null, 21101), "no object");
                var bare = new GameObject("bare");
                Assert.IsFalse(EnemyTable.AttachAct(1122, 2, bare, 21101), "no controller");
                Object.DestroyImmediate(bare);
            }
            finally
            {
                Object.DestroyImmediate(enemy);
            }
        }
    }
}
