-- Login da estação e abertura da janela da estação sobre a planta de
-- demonstração: os comandos exatamente como a estação os envia, executados
-- pelos operadores com o papel da estação.
\ir apoio.psql

-- Comandos da janela de login e da abertura da janela da estação: o texto
-- abaixo é exatamente o que a estação envia (parâmetros :NOME da camada de
-- consultas), e é ele que o teste prepara e executa. Cada parâmetro é ligado
-- como inteiro (setAsInteger) ou texto (setAsString). O usuário do banco é
-- SESSION_USER: o login do operador, mesmo depois de SET ROLE kapro_user.
INSERT INTO teste.comando (nome, parametros, texto) VALUES
-- Janela de login
('LimpaClausulaIn', '{Chave:inteiro}', $sql$
DELETE FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :Chave
$sql$),
('InsereClausulaIn', '{CHAVE:inteiro,DADOS:texto}', $sql$
INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )
$sql$),
('Q_Direitos', '{}', $sql$
SELECT /*PRG# 4901*/ IMPRIMIR_ETIQUETA_DESOSSA, IMPRIMIR_ETIQUETA_MIUDOS, IMPRIMIR_ETIQUETA_TENDAL,
       IMPRIMIR_ETIQUETA_EMBUTIDOS, IMPRIMIR_ETIQ_INDUSTRIALIZADO
  FROM KAPRO_RH.FUNCIONARIO
 WHERE USERNAME = SESSION_USER
$sql$),
('Q_Linha', '{CODIGO_EMPRESA:inteiro}', $sql$
SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.TIPO_PROCESSO,
       L.CODIGO_ALMOXARIFADO_PRODUCAO, L.CODIGO_FABRICA, L.DESATIVAR_CONTROLE_PC_PRODUZ,
       L.PERMITE_SELECIONAR_OP, L.LOTE_ABATE_ETIQUETA_OP_DESTINO, L.INFORMAR_QTDE_PECAS,
       L.POSSUI_ETAPAS_PRODUCAO, L.LOCALIZA_OP_SAID_PROD_CODBARRA, L.IDENTIFICA_PRODUTO_PRODUZIR,
       L.PERMITE_ALT_DT_IMPRES_SD_PRD, L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA, L.UTILIZA_ESTEIRA_AUTOMATIZADA,
       L.OBRIGA_ORDEM_RECEBIMENTO_OP, L.UTILIZA_PRE_ETQ_QUANTIDADE,
       COALESCE(L.PRE_ETIQUETA_SAIDA_PRODUCAO, 0) PRE_ETIQUETA_SAIDA_PRODUCAO,
       L.FORNECEDOR_ESTEIRA_AUTOMAT,
       COALESCE(L.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,
       COALESCE(L.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP
  FROM KAPRO_PCP.LINHA_PRODUCAO L
 WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND L.ATIVA = 1
   AND KAPRO.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1
   AND EXISTS (SELECT 1
                 FROM KAPRO_PCP.USUARIO_LINHA_PRODUCAO U
                WHERE U.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
                  AND U.USUARIO = TRIM(SESSION_USER))
   AND L.TIPO_PROCESSO IN (SELECT C.CARACTER FROM KAPRO.CLAUSULA_IN C WHERE C.CHAVE = 0)
 ORDER BY L.DESCRICAO
$sql$),
('Q_LinhaPadrao', '{CODIGO_EMPRESA:inteiro}', $sql$
SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.TIPO_PROCESSO
  FROM KAPRO_PCP.LINHA_PRODUCAO L
 WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND KAPRO.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1
   AND EXISTS (SELECT 1
                 FROM KAPRO_PCP.USUARIO_LINHA_PRODUCAO U
                WHERE U.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
                  AND U.USUARIO = TRIM(SESSION_USER))
   AND L.TIPO_PROCESSO IN (SELECT C.CARACTER FROM KAPRO.CLAUSULA_IN C WHERE C.CHAVE = 0)
 ORDER BY L.DESCRICAO
$sql$),
('Q_Processo', '{ID_LINHA_PRODUCAO:inteiro}', $sql$
SELECT /*PRG# 4901*/ LP.ID_LINHA_PRODUCAO_PROCESSO, LP.ID_LINHA_PRODUCAO, LP.ID_PROCESSO,
       P.DESCRICAO DESCRICAO_PROCESSO, LP.SEQUENCIA,
       LP.PESAGEM_ENTRADA,
       CASE WHEN LP.PESAGEM_ENTRADA = 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_ENTRADA,
       LP.PESAGEM_SAIDA,
       CASE WHEN LP.PESAGEM_SAIDA = 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_SAIDA,
       LP.AGRUPAR, LP.IMPRIMIR_ETIQUETA, LP.CODIGO_ALMOXARIFADO
  FROM KAPRO_PCP.PROCESSO P
  JOIN KAPRO_PCP.LINHA_PRODUCAO_PROCESSO LP ON LP.ID_PROCESSO = P.ID_PROCESSO
 WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND LP.PESAGEM_SAIDA = 'M'
 ORDER BY LP.SEQUENCIA
$sql$),
('Q_DireitosUsuarioEstorno', '{codigo_empresa:inteiro}', $sql$
SELECT /*PRG# 4901*/ CODIGO_EMPRESA, TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA, USUARIO
  FROM KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO
 WHERE UPPER(USUARIO) = UPPER(SESSION_USER)
   AND CODIGO_EMPRESA = :codigo_empresa
$sql$),
('ProducaoPorLocal', '{codigo_empresa:inteiro}', $sql$
SELECT /*PRG# 4901*/ COALESCE(PRODUCAO_POR_LOCAL, 0) PRODUCAO_POR_LOCAL
  FROM KAPRO_PCP.PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa
$sql$),
('LocalizaLocalProducao', '{codigo_empresa:inteiro}', $sql$
SELECT /*PRG# 4901*/ L.ID_LOCAL_PRODUCAO,
       L.ID_LOCAL_PRODUCAO || ' - ' || L.DESCRICAO DESCRICAO
  FROM KAPRO_PCP.PARAMETROS P
  JOIN KAPRO_PCP.LOCAL_PRODUCAO_USUARIO LU ON LU.ID_PARAMETROS = P.ID_PARAMETROS
  JOIN KAPRO_PCP.LOCAL_PRODUCAO L ON L.ID_LOCAL_PRODUCAO = LU.ID_LOCAL_PRODUCAO
 WHERE P.CODIGO_EMPRESA = :codigo_empresa
   AND UPPER(LU.USUARIO) = UPPER(SESSION_USER)
 ORDER BY L.ID_LOCAL_PRODUCAO
$sql$),
('ValidaOrdemProducaoAtiva', '{ID_LINHA_PRODUCAO:inteiro}', $sql$
SELECT /*PRG# 4901*/ DISTINCT H.ID_TABELA_PCP
  FROM KAPRO_PCP.HISTORICO_HORAS_TABELA_PCP H
  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = H.ID_TABELA_PCP
 WHERE H.SITUACAO IN ('A','S')
   AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND T.DATA_ENCERRAMENTO IS NULL
   AND H.DATA_FIM IS NULL
$sql$),
('PortaImpressora', '{porta_impressora_1:texto,id_parametro_balanca:inteiro}', $sql$
update kapro_pcp.parametro_balanca
   set porta_impressora_1 = :porta_impressora_1
 where id_parametro_balanca = :id_parametro_balanca
$sql$),
('CodigoUsuario', '{usuario:texto}', $sql$
SELECT /*PRG# 4901*/ user_id id FROM all_users
WHERE  username = :usuario
$sql$),
-- Janela da estação
('Q_Parametros', '{CODIGO_EMPRESA:inteiro}', $sql$
SELECT /*PRG# 4902*/ P.PRODUCAO, P.REPROCESSAMENTO, P.RECLASSIFICACAO, P.MIUDOS, P.DESOSSA,
       TO_CHAR(P.HORA_INICIO_DIA, 'HH24:MI') HORA_INICIO_DIA,
       TO_CHAR(LOCALTIMESTAMP, 'HH24:MI') HORA_TRANSACAO,
       P.ATUALIZA_TARA_EMBALAGEM, P.INFORMAR_LAYOUT_REPROCESSO, P.IMPRESSAO_AUTOMATICA_PRODUCAO,
       P.IMPRESSAO_AUTOMATICA_MIUDOS, P.IMPRESSAO_AUTOMATICA_TENDAL, P.SQL_CARNE_COM_OSSO,
       P.UTILIZA_ESTOCAGEM_PRODUCAO, P.UTILIZA_ESTOCAGEM_MIUDOS, P.TIPO_MOV_INDUSTRIALIZADO,
       P.TARA_CARRETILHA, P.TARA_GANCHEIRA, P.DESMONTAR_PALLET_LER_ETQ_EXP,
       COALESCE(PE.HABILITADO_UE, 0) HABILITADO_UE,
       P.IMPRIME_LOTE_ABATE_TESTEIRA, P.UTILIZA_CONTROLE_PARADAS, P.ID_MOTIVO_ESTORNO,
       COALESCE(P.LIMITE_TEMPO_ESTORNO_ETIQUETA, 5) LIMITE_TEMPO_ESTORNO_ETIQUETA,
       P.UTILIZA_COLETA_AMOSTRA_LOTE, P.QUANTIDADE_SEGUNDA_VIA, P.CONFIRMAR_PRODUTO_SAIDA_PROD
  FROM KAPRO_PCP.PARAMETROS P
  LEFT JOIN KAPRO_PEC.PARAMETROS PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
$sql$),
-- BuscaValor('KAPRO_MAT.TIPO_MOVIMENTACAO', 'CODIGO_ESPECIE', 'CODIGO_TIPO_MOVIMENTACAO', '', tipo)
('EspecieMovimento', '{1:texto}', $sql$
SELECT CODIGO_ESPECIE FROM KAPRO_MAT.TIPO_MOVIMENTACAO WHERE CODIGO_TIPO_MOVIMENTACAO = :1
$sql$),
('qryBalanca', '{NOME_ESTACAO:texto,CODIGO_EMPRESA:inteiro}', $sql$
SELECT /*PRG# 4902*/ PBI.DESCRICAO_BALANCA, PBI.ID_BALANCA, PBI.ID_PARAMETRO_BALANCA_ITEM, PBI.PORTA,
       PBI.ID_PARAMETRO_BALANCA,
       DENSE_RANK() OVER (ORDER BY PBI.PORTA,
                                   CASE WHEN PBI.PORTA IS NULL THEN PBI.IP_PORTA END,
                                   CASE WHEN PBI.PORTA IS NULL THEN PBI.IP END) - 1 INDICE,
       PBI.PADRAO, P.CODIGO_EMPRESA, B.NOME_MODELO_BALANCA
  FROM KAPRO_PCP.PARAMETRO_BALANCA P
  JOIN KAPRO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA
  LEFT JOIN KAPRO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA
 WHERE P.ESTACAO = :NOME_ESTACAO
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY COALESCE(PBI.PADRAO, 1) DESC, PBI.ID_PARAMETRO_BALANCA_ITEM
$sql$),
('PesoPadraoFuncionario', '{USERNAME:texto}', $sql$
SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM KAPRO_RH.FUNCIONARIO
WHERE UPPER(USERNAME) = UPPER(:USERNAME)
$sql$),
('Q_ParametroNumeroEtiqueta', '{CODIGO_EMPRESA:inteiro}', $sql$
SELECT /*PRG# 4902*/ P.*, E.SIF
  FROM KAPRO_PCP.PARAMETRO_NUMERO_ETIQUETA P
  JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
$sql$),
('TerminalSaidaEstacao', '{nome_computador:texto}', $sql$
select /*PRG# 4902*/ 1
  from kapro_pcp.linha_proc_terminal_produto ltp
  join kapro_pcp.linha_producao_proc_terminal lt on lt.id_linha_producao_proc_term = ltp.id_linha_producao_proc_term
  join kapro_pcp.parametro_balanca p on p.id_parametro_balanca = lt.id_parametro_balanca
 where lt.tipo = 'S'
   and p.estacao = :nome_computador
$sql$);

-- Todos preparam: os objetos existem e os tipos se resolvem.
DO $$
DECLARE
    v_nome text;
BEGIN
    FOR v_nome IN SELECT nome FROM teste.comando ORDER BY nome LOOP
        CALL teste.prepara(v_nome);
    END LOOP;
END
$$;

-- Apoio: o que a janela de login faz ao abrir (direitos -> tipos de linha
-- em CLAUSULA_IN chave 0 -> linhas do usuário e linha pré-selecionada).
-- Devolve os ids das linhas, na ordem da lista, e a linha pré-selecionada.
CREATE FUNCTION teste.abre_login(p_empresa integer, OUT linhas text, OUT padrao numeric)
LANGUAGE plpgsql
AS $$
DECLARE
    d jsonb;
BEGIN
    PERFORM teste.executa('LimpaClausulaIn', '0');
    SELECT x INTO d FROM teste.consulta('Q_Direitos') x;
    IF (d ->> 'imprimir_etiqueta_desossa') = '1' THEN PERFORM teste.executa('InsereClausulaIn', '0', 'D'); END IF;
    IF (d ->> 'imprimir_etiqueta_miudos') = '1' THEN PERFORM teste.executa('InsereClausulaIn', '0', 'M'); END IF;
    IF (d ->> 'imprimir_etiqueta_tendal') = '1' THEN PERFORM teste.executa('InsereClausulaIn', '0', 'T'); END IF;
    IF (d ->> 'imprimir_etiqueta_embutidos') = '1' THEN PERFORM teste.executa('InsereClausulaIn', '0', 'E'); END IF;
    IF (d ->> 'imprimir_etiq_industrializado') = '1' THEN PERFORM teste.executa('InsereClausulaIn', '0', 'I'); END IF;

    SELECT coalesce(string_agg(x ->> 'id_linha_producao', ',' ORDER BY o), '')
      INTO linhas
      FROM teste.consulta('Q_Linha', p_empresa::text) WITH ORDINALITY c(x, o);
    SELECT (x ->> 'id_linha_producao')::numeric
      INTO padrao
      FROM teste.consulta('Q_LinhaPadrao', p_empresa::text) WITH ORDINALITY c(x, o)
     ORDER BY o
     LIMIT 1;
END
$$;
GRANT EXECUTE ON FUNCTION teste.abre_login(integer) TO PUBLIC;

-- Entra como o operador, com o papel da estação e a empresa corrente.
CREATE PROCEDURE teste.entra(p_usuario text, p_empresa integer)
LANGUAGE plpgsql
AS $$
BEGIN
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
    EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
    SET ROLE kapro_user;
    CALL kapro.pkg_kapro__set_empresa(p_empresa);
END
$$;
GRANT EXECUTE ON PROCEDURE teste.entra(text, integer) TO PUBLIC;

---------------------------------------------------------------------------
-- Login por usuário: linhas, pré-seleção, estorno, produção por local,
-- local de produção do usuário e código do usuário.
-- Os casos rodam na mesma sessão, um usuário depois do outro: a lista de
-- tipos de linha de um não pode sobrar para o seguinte (SEMDIREITO vem
-- depois de SUPERVISOR).
---------------------------------------------------------------------------
DO $$
DECLARE
    r        record;
    v_login  record;
    v_est    jsonb;
    v_local  jsonb;
    v_plocal jsonb;
    v_id     jsonb;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        -- usuário,     empresa, linhas,      pré-seleção, estorno, leitura, por local, local
        ('OPERADOR',    1, '1,2,3',     1::numeric, 'U',  'L',  false, NULL::text),
        ('SUPERVISOR',  1, '1,2,5,4,3', 1,          'T',  'A',  false, NULL),
        ('SEMDIREITO',  1, '',          NULL,       NULL, NULL, NULL,  NULL),
        ('SEMESTORNO',  1, '1',         1,          NULL, NULL, false, NULL),
        ('OPERADOR',    2, '6',         6,          NULL, NULL, true,  NULL),
        ('SUPERVISOR',  2, '6',         6,          'T',  'A',  true,  '1 - Sala de Desossa 1'),
        ('SEMESTORNO',  2, '',          NULL,       NULL, NULL, NULL,  NULL)
    ) AS c(usuario, empresa, linhas, padrao, estorno, leitura, por_local, local) LOOP
        CALL teste.entra(r.usuario, r.empresa);
        v_login := teste.abre_login(kapro.pkg_kapro__get_empresa());
        ASSERT v_login.linhas = r.linhas,
               format('%s/empresa %s: linhas "%s", esperado "%s"', r.usuario, r.empresa, v_login.linhas, r.linhas);
        ASSERT v_login.padrao IS NOT DISTINCT FROM r.padrao,
               format('%s/empresa %s: pré-seleção %s', r.usuario, r.empresa, v_login.padrao);

        -- Sem linha, o login para em "O Usuário sem permissão para esta operação ! ".
        CONTINUE WHEN r.linhas = '';

        SELECT x INTO v_est FROM teste.consulta('Q_DireitosUsuarioEstorno', r.empresa::text) x;
        ASSERT (v_est ->> 'tipo_permissao_estorno') IS NOT DISTINCT FROM r.estorno,
               format('%s/empresa %s: estorno %s', r.usuario, r.empresa, v_est);
        ASSERT (v_est ->> 'forma_leitura') IS NOT DISTINCT FROM r.leitura, format('%s: %s', r.usuario, v_est);

        SELECT x INTO v_plocal FROM teste.consulta('ProducaoPorLocal', r.empresa::text) x;
        ASSERT ((v_plocal ->> 'producao_por_local')::numeric = 1) = r.por_local,
               format('%s/empresa %s: producao_por_local %s', r.usuario, r.empresa, v_plocal);

        SELECT x INTO v_local
          FROM teste.consulta('LocalizaLocalProducao', r.empresa::text) WITH ORDINALITY c(x, o)
         ORDER BY o LIMIT 1;
        ASSERT (v_local ->> 'descricao') IS NOT DISTINCT FROM r.local,
               format('%s/empresa %s: local %s', r.usuario, r.empresa, v_local);
        ASSERT (v_local ->> 'id_local_producao') IS NOT DISTINCT FROM split_part(r.local, ' ', 1);

        SELECT x INTO v_id FROM teste.consulta('CodigoUsuario', r.usuario) x;
        ASSERT (v_id ->> 'id')::numeric = (SELECT oid::bigint FROM pg_roles WHERE rolname = r.usuario),
               format('%s: código %s', r.usuario, v_id);
    END LOOP;
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

-- Linha de produção com ordem ativa: só as linhas com um período 'A' ou 'S'
-- aberto numa ordem não encerrada. Miúdos e Industrializados não têm.
DO $$
DECLARE
    r record;
BEGIN
    CALL teste.entra('SUPERVISOR', 1);
    FOR r IN SELECT * FROM (VALUES (1, '1001,1005,1006,1007,1008,1011,1012'), (2, '1003'), (3, '1004'), (4, ''), (5, ''),
                                   (6, '2001'))
                        AS c(linha, ordens) LOOP
        ASSERT (SELECT coalesce(string_agg(x ->> 'id_tabela_pcp', ',' ORDER BY (x ->> 'id_tabela_pcp')::numeric), '')
                  FROM teste.consulta('ValidaOrdemProducaoAtiva', r.linha::text) x) = r.ordens,
               format('linha %s', r.linha);
    END LOOP;
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

-- O que conta como ordem ativa, sobre a linha de miúdos.
DO $$
DECLARE
    r record;
BEGIN
    CALL teste.entra('SUPERVISOR', 1);
    FOR r IN SELECT * FROM (VALUES
        ('A', false, false, true),    -- em andamento
        ('S', false, false, true),    -- em preparação
        ('P', false, false, false),   -- parada
        ('A', true,  false, false),   -- período já fechado
        ('A', false, true,  false)    -- ordem encerrada com período esquecido aberto
    ) AS c(situacao, periodo_fechado, encerrada, ativa) LOOP
        INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, data_encerramento)
        VALUES (9401, 1, 4, 'A', CASE WHEN r.encerrada THEN localtimestamp(0) END);
        INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim)
        VALUES (9401, r.situacao, localtimestamp(0) - interval '1 hour',
                CASE WHEN r.periodo_fechado THEN localtimestamp(0) END);

        ASSERT EXISTS (SELECT 1 FROM teste.consulta('ValidaOrdemProducaoAtiva', '4')) = r.ativa,
               format('situação %s, período fechado %s, encerrada %s', r.situacao, r.periodo_fechado, r.encerrada);

        DELETE FROM kapro_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 9401;
        DELETE FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 9401;
    END LOOP;
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

-- Processos da linha: só os de saída manual, na ordem da sequência.
DO $$
DECLARE
    v text;
BEGIN
    CALL teste.entra('OPERADOR', 1);
    SELECT string_agg(concat_ws('|', x ->> 'id_linha_producao_processo', x ->> 'id_processo',
                                x ->> 'descricao_processo', x ->> 'sequencia',
                                x ->> 'pesagem_entrada', x ->> 'descricao_entrada',
                                x ->> 'pesagem_saida', x ->> 'descricao_saida'), E'\n' ORDER BY o)
      INTO v
      FROM teste.consulta('Q_Processo', '2') WITH ORDINALITY c(x, o);
    ASSERT v = E'23|2|Embutimento|2|A|Automática|M|Manual\n21|4|Embalagem|4|M|Manual|M|Manual', v;
    -- Linha sem etapas: nenhum processo.
    ASSERT NOT EXISTS (SELECT 1 FROM teste.consulta('Q_Processo', '1'));
    -- A linha dos embutidos é a única com etapas, e é a que o operador abre com processos.
    PERFORM teste.abre_login(1);
    ASSERT (SELECT string_agg(x ->> 'id_linha_producao', ',')
              FROM teste.consulta('Q_Linha', '1') x
             WHERE (x ->> 'possui_etapas_producao') = '1') = '2';
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

-- A porta de impressora escolhida fica gravada para a estação, só para ela.
DO $$
DECLARE
    v_id numeric;
BEGIN
    CALL teste.entra('OPERADOR', 1);
    SELECT id_parametro_balanca INTO v_id FROM kapro_pcp.parametro_balanca
     WHERE estacao = 'BALANCA-DEMO' AND codigo_empresa = 1;
    PERFORM teste.executa('PortaImpressora', 'LPT2', v_id::text);
    ASSERT (SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE id_parametro_balanca = v_id) = 'LPT2';
    ASSERT (SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE estacao = 'DESOSSA01') = 'LPT1',
           'alterou a porta de outra estação';
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

---------------------------------------------------------------------------
-- Abertura da janela da estação.
---------------------------------------------------------------------------
DO $$
DECLARE
    p  jsonb;
    r  record;
    v  text;
BEGIN
    CALL teste.entra('OPERADOR', 1);

    -- Parâmetros da empresa 1, com as espécies dos três tipos de movimento.
    SELECT x INTO STRICT p FROM teste.consulta('Q_Parametros', '1') x;
    ASSERT (p ->> 'producao') = '100' AND (p ->> 'reprocessamento') = '110' AND (p ->> 'reclassificacao') = '120',
           p::text;
    ASSERT (p ->> 'hora_inicio_dia') = '05:00', p ->> 'hora_inicio_dia';
    ASSERT (p ->> 'hora_transacao') = to_char(localtimestamp, 'HH24:MI'), p ->> 'hora_transacao';
    ASSERT (p ->> 'habilitado_ue') = '1' AND (p ->> 'limite_tempo_estorno_etiqueta') = '5'
       AND (p ->> 'utiliza_controle_paradas') = '0' AND (p ->> 'id_motivo_estorno') = '1', p::text;
    ASSERT (p ->> 'sql_carne_com_osso') IS NOT NULL;
    -- Todas as colunas que a janela lê.
    ASSERT (SELECT array_agg(k ORDER BY k) FROM jsonb_object_keys(p) k)
           = (SELECT array_agg(k ORDER BY k) FROM unnest(ARRAY[
                'producao', 'reprocessamento', 'reclassificacao', 'miudos', 'desossa', 'hora_inicio_dia',
                'hora_transacao', 'atualiza_tara_embalagem', 'informar_layout_reprocesso',
                'impressao_automatica_producao', 'impressao_automatica_miudos', 'impressao_automatica_tendal',
                'sql_carne_com_osso', 'utiliza_estocagem_producao', 'utiliza_estocagem_miudos',
                'tipo_mov_industrializado', 'tara_carretilha', 'tara_gancheira', 'desmontar_pallet_ler_etq_exp',
                'habilitado_ue', 'imprime_lote_abate_testeira', 'utiliza_controle_paradas', 'id_motivo_estorno',
                'limite_tempo_estorno_etiqueta', 'utiliza_coleta_amostra_lote', 'quantidade_segunda_via',
                'confirmar_produto_saida_prod']) k);
    FOR r IN SELECT * FROM (VALUES ('producao', 'PRD'), ('reprocessamento', 'RPR'), ('reclassificacao', 'RCL'))
                        AS c(coluna, especie) LOOP
        SELECT x ->> 'codigo_especie' INTO v FROM teste.consulta('EspecieMovimento', p ->> r.coluna) x;
        ASSERT v = r.especie, format('%s: %s', r.coluna, v);
    END LOOP;

    -- Filial: sem reprocessamento nem reclassificação, limite de estorno padrão.
    SELECT x INTO STRICT p FROM teste.consulta('Q_Parametros', '2') x;
    ASSERT (p ->> 'producao') = '100' AND (p ->> 'reprocessamento') IS NULL AND (p ->> 'reclassificacao') IS NULL;
    ASSERT (p ->> 'habilitado_ue') = '0' AND (p ->> 'limite_tempo_estorno_etiqueta') = '5' AND (p ->> 'hora_inicio_dia') = '06:00',
           p::text;

    -- Balanças da estação: a padrão primeiro; índice pela posição do endereço.
    SELECT string_agg(concat_ws('|', x ->> 'id_parametro_balanca_item', x ->> 'indice', x ->> 'padrao',
                                x ->> 'nome_modelo_balanca', x ->> 'porta', x ->> 'codigo_empresa'), E'\n' ORDER BY o)
      INTO v
      FROM teste.consulta('qryBalanca', 'BALANCA-DEMO', '1') WITH ORDINALITY c(x, o);
    ASSERT v = E'21|0|1|TOLEDO|COM1|1\n22|1|0|DIGITRON|1', v;
    SELECT string_agg(concat_ws('|', x ->> 'id_parametro_balanca_item', x ->> 'indice'), ',') INTO v
      FROM teste.consulta('qryBalanca', 'DESOSSA01', '1') x;
    ASSERT v = '1|0', v;
    -- A estação não tem balança na outra empresa ("Não existem balanças parametrizadas").
    ASSERT NOT EXISTS (SELECT 1 FROM teste.consulta('qryBalanca', 'BALANCA-DEMO', '2'));

    -- Peso padrão do funcionário, sem distinguir maiúsculas.
    FOR r IN SELECT * FROM (VALUES ('OPERADOR', '0'), ('supervisor', '1'), ('NINGUEM', NULL)) AS c(usuario, valor) LOOP
        SELECT x ->> 'utiliza_peso_padrao' INTO v FROM teste.consulta('PesoPadraoFuncionario', r.usuario) x;
        ASSERT v IS NOT DISTINCT FROM r.valor, format('%s: %s', r.usuario, v);
    END LOOP;

    -- Número da caixa: a empresa 1 imprime o código de fábrica, que toda
    -- linha dela tem (senão a janela não abre).
    SELECT x INTO STRICT p FROM teste.consulta('Q_ParametroNumeroEtiqueta', '1') x;
    ASSERT (p ->> 'imprime_empresa') = '1' AND (p ->> 'sif') = '2145' AND (p ->> 'formato_numero_caixa') = '000000000',
           p::text;
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.linha_producao
                        WHERE codigo_empresa = 1 AND coalesce(btrim(codigo_fabrica), '') = '');
    SELECT x INTO STRICT p FROM teste.consulta('Q_ParametroNumeroEtiqueta', '2') x;
    ASSERT (p ->> 'imprime_empresa') = '0' AND (p ->> 'sif') = '3310', p::text;

    -- A estação de demonstração é terminal de saída de um produto de processo
    -- ("Minha Estação"); a da desossa não.
    ASSERT (SELECT count(*) FROM teste.consulta('TerminalSaidaEstacao', 'BALANCA-DEMO')) >= 1;
    ASSERT NOT EXISTS (SELECT 1 FROM teste.consulta('TerminalSaidaEstacao', 'DESOSSA01'));

    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

---------------------------------------------------------------------------
-- Casos fora da planta de demonstração.
---------------------------------------------------------------------------
-- 7: desossa desativada do OPERADOR (fica fora da lista, mas é a primeira
--    da pré-seleção); 8: desossa ativa sem nenhum usuário; SEMESTORNO ligado
--    à linha da filial, sem permissão na empresa 2; tipos de linha de outra
--    sessão na CLAUSULA_IN; filial sem parâmetros do abate.
INSERT INTO kapro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa, codigo_fabrica)
VALUES (7, 1, 'Desossa Antiga', 'D', 0, '001'),
       (8, 1, 'Desossa Suína',  'D', 1, '001');
INSERT INTO kapro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES
    (7, 'OPERADOR'), (6, 'SEMESTORNO');
INSERT INTO kapro.clausula_in_dados (sessao, chave, caracter) VALUES
    ('1:20000101000000000000', 0, 'D'), ('1:20000101000000000000', 0, 'E'), ('1:20000101000000000000', 0, 'T');
DELETE FROM kapro_pec.parametros WHERE codigo_empresa = 2;

DO $$
DECLARE
    r        record;
    v_login  record;
    p        jsonb;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        ('OPERADOR',   1, '1,2,3',     7::numeric),
        ('SUPERVISOR', 1, '1,2,5,4,3', 1),
        ('SEMDIREITO', 1, '',          NULL),
        ('SEMESTORNO', 2, '',          NULL)
    ) AS c(usuario, empresa, linhas, padrao) LOOP
        CALL teste.entra(r.usuario, r.empresa);
        v_login := teste.abre_login(r.empresa);
        ASSERT v_login.linhas = r.linhas, format('%s/empresa %s: linhas "%s"', r.usuario, r.empresa, v_login.linhas);
        ASSERT v_login.padrao IS NOT DISTINCT FROM r.padrao, format('%s: pré-seleção %s', r.usuario, v_login.padrao);
    END LOOP;

    -- Sem linha em KAPRO_PEC.PARAMETROS os parâmetros da produção ainda vêm.
    SELECT x INTO STRICT p FROM teste.consulta('Q_Parametros', '2') x;
    ASSERT (p ->> 'habilitado_ue') = '0' AND (p ->> 'producao') = '100', p::text;
    RESET ROLE;
    RESET SESSION AUTHORIZATION;
END
$$;

-- Sem o papel da estação o operador não chega às linhas.
SET SESSION AUTHORIZATION "OPERADOR";
DO $$
BEGIN
    CALL teste.espera_recusa(teste.chamada('Q_Linha', ARRAY['1']), 'permission denied');
END
$$;
RESET SESSION AUTHORIZATION;
