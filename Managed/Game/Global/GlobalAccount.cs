// The account record holder, created and initialised once at boot.
public class GlobalAccount
{
    public Parameter.Account.AccountInfo Account;

    public void Initialize() { Account = AccountInfoBuilder.CreatePlaceholder(); }
}
